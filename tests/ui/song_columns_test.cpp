// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "window_fixture.h"

#include "ui/settings_keys.h"
#include "ui/song_columns.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace quillet::test {
namespace {

class SongColumnsTest : public WindowTest {
  protected:
    /// The small iPod, its songs with lengths: under a minute, minutes, over an hour.
    void plugTimedIPod()
    {
        std::vector<ITunesTrack> tracks = smallLibrary();
        const quint32 lengths[] = {236'000, 59'999, 3'723'000, 0, 61'000};
        for (size_t i = 0; i < tracks.size(); ++i)
            tracks[i].durationMs = lengths[i];
        ASSERT_TRUE(writeIPodFolder(ipodRoot(), tracks));
        volumes.add(ipodRoot(), QStringLiteral("TEST IPOD"));
    }

    static QStringList row(const QTreeView* list, int r)
    {
        QStringList cells;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            cells << list->model()->index(r, c).data().toString();
        return cells;
    }
    static QStringList shownTitles(const QTreeView* list)
    {
        QStringList titles;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            if (!list->header()->isSectionHidden(c))
                titles << list->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }
    static Qt::CheckState drawn(const QAbstractItemView* list, int r)
    {
        return static_cast<Qt::CheckState>(list->model()->index(r, 0).data(Qt::CheckStateRole).toInt());
    }
};

TEST_F(SongColumnsTest, EachSongShowsItsTrackNumberLengthAndSizeAndTheAllRowNone)
{
    plugTimedIPod();
    Form1& w = start();
    clickRow(w.lstArtists, 1);  // Alpha Band: Morning, Noon, Evening
    EXPECT_EQ(shownTitles(w.lstSongs), (QStringList{"Title", "#", "Time", "Size"}));
    EXPECT_EQ(row(w.lstSongs, 0), (QStringList{"All (3 Items)", "", "", ""}));
    EXPECT_EQ(row(w.lstSongs, 1), (QStringList{"Morning", "1", "3:56", "1.4 MB"}));
    EXPECT_EQ(row(w.lstSongs, 2), (QStringList{"Noon", "2", "0:59", "1.4 MB"}));
    EXPECT_EQ(row(w.lstSongs, 3), (QStringList{"Evening", "3", "1:02:03", "1.4 MB"}));
    clickRow(w.lstArtists, 2);  // Beta: a song without a length
    EXPECT_EQ(row(w.lstSongs, 2), (QStringList{"Only Song", "1", "", "1.4 MB"}));
    // The artist and album lists keep their one column.
    EXPECT_EQ(w.lstArtists->model()->columnCount(), 1);
    EXPECT_EQ(w.lstAlbums->model()->columnCount(), 1);
}

TEST_F(SongColumnsTest, ColumnsHiddenFromTheViewMenuOrTheHeaderStayHiddenAfterARestart)
{
    plugSmallIPod();
    {
        Form1& w = start();
        const QList<QAction*> toggles = w.viewMenu()->actions();
        ASSERT_EQ(toggles.size(), 3);
        for (QAction* toggle : toggles)
            EXPECT_TRUE(toggle->isCheckable() && toggle->isChecked()) << toggle->text().toStdString();
        toggles[0]->trigger();  // Track Number off, from the View menu
        EXPECT_EQ(shownTitles(w.lstSongs), (QStringList{"Title", "Time", "Size"}));

        // The header's context menu offers the same toggles.
        QStringList offered;
        QTimer::singleShot(0, &w, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                offered << QString(action->text()).remove(QLatin1Char('&')) + (action->isChecked() ? "+" : "-");
            menu->actions().at(1)->trigger();  // Duration off
            menu->close();
        });
        emit w.lstSongs->header()->customContextMenuRequested(QPoint(4, 4));
        EXPECT_EQ(offered, (QStringList{"Track Number-", "Duration+", "Size+"}));
        EXPECT_EQ(shownTitles(w.lstSongs), (QStringList{"Title", "Size"}));
        EXPECT_FALSE(toggles[1]->isChecked()) << "the View menu follows the header's menu";
        finish();
    }
    EXPECT_EQ(store().value(settings::kSongColumns.key()).toString(), QStringLiteral("Size"));

    Form1& again = start();
    EXPECT_EQ(shownTitles(again.lstSongs), (QStringList{"Title", "Size"}));
    const QList<QAction*> toggles = again.viewMenu()->actions();
    EXPECT_FALSE(toggles[0]->isChecked());
    EXPECT_FALSE(toggles[1]->isChecked());
    EXPECT_TRUE(toggles[2]->isChecked());
    toggles[0]->trigger();
    EXPECT_EQ(shownTitles(again.lstSongs), (QStringList{"Title", "#", "Size"}));
}

TEST_F(SongColumnsTest, RowsWithSomeOfTheirSongsTickedAreDrawnPartlyTickedAndClicksKeepTheirRule)
{
    plugSmallIPod();
    Form1& w = start();
    clickRow(w.lstArtists, 1);  // Alpha Band: First Light with three songs
    clickCheck(w.lstSongs, 2);  // Noon only
    EXPECT_EQ(drawn(w.lstSongs, 2), Qt::Checked);
    EXPECT_EQ(drawn(w.lstSongs, 0), Qt::PartiallyChecked) << "All (3 Items): 1 of 3, though not ticked itself";
    EXPECT_EQ(drawn(w.lstAlbums, 1), Qt::PartiallyChecked) << "First Light: 1 of 3";
    EXPECT_EQ(drawn(w.lstAlbums, 0), Qt::PartiallyChecked) << "All (1 Album)";
    EXPECT_EQ(drawn(w.lstArtists, 1), Qt::PartiallyChecked) << "Alpha Band";
    EXPECT_EQ(drawn(w.lstArtists, 2), Qt::Unchecked) << "Beta";
    EXPECT_EQ(drawn(w.lstArtists, 0), Qt::PartiallyChecked) << "All artists: some songs of the library";

    // Every song of the album: full ticks above it.
    clickCheck(w.lstSongs, 1);
    clickCheck(w.lstSongs, 3);
    EXPECT_EQ(drawn(w.lstSongs, 0), Qt::Checked);
    EXPECT_EQ(drawn(w.lstAlbums, 1), Qt::Checked);
    EXPECT_EQ(drawn(w.lstArtists, 1), Qt::Checked);

    // Two of three: a click on the partly ticked album unticks it and its songs, as a click on a
    // ticked album always has.
    clickCheck(w.lstSongs, 3);
    ASSERT_EQ(drawn(w.lstAlbums, 1), Qt::PartiallyChecked);
    clickCheck(w.lstAlbums, 1);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(drawn(w.lstSongs, r), Qt::Unchecked) << "song row " << r;
    EXPECT_EQ(drawn(w.lstAlbums, 1), Qt::Unchecked);
    EXPECT_EQ(drawn(w.lstArtists, 1), Qt::Unchecked);
    EXPECT_FALSE(w.cmdCopy->isEnabled());

    // The artist list's All row over some of the library: partly ticked once it is ticked.
    clickCheck(w.lstArtists, 0);
    EXPECT_EQ(drawn(w.lstArtists, 0), Qt::Checked);
    clickRow(w.lstArtists, 2);  // Beta
    clickCheck(w.lstSongs, 1);  // one of its songs off; Beta keeps its other album
    EXPECT_EQ(drawn(w.lstArtists, 2), Qt::PartiallyChecked);
    EXPECT_EQ(drawn(w.lstArtists, 0), Qt::PartiallyChecked);

    // The song list's All row, drawn partly but not ticked itself: a click ticks every song, as
    // a click on an unticked All row always has.
    ASSERT_EQ(drawn(w.lstSongs, 0), Qt::PartiallyChecked);
    clickCheck(w.lstSongs, 0);
    for (int r = 0; r < w.lstSongs->model()->rowCount(); ++r)
        EXPECT_EQ(drawn(w.lstSongs, r), Qt::Checked) << "song row " << r;
    EXPECT_EQ(drawn(w.lstArtists, 2), Qt::Checked);
}

}  // namespace
}  // namespace quillet::test
