// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "window_fixture.h"

#include <QAccessible>
#include <QCoreApplication>

namespace quillet::test {
namespace {

enum class Heard { Unticked, Ticked, PartlyTicked };

/// What a screen reader hears of the tick of `row` in `list`, asked through the list's
/// accessible interface as it asks: the table's cell and the same cell as the list's child.
class PartialTickAccessibleTest : public WindowTest {
  protected:
    struct Cell {
        QString name;
        Heard tick = Heard::Unticked;
        bool sameAsChild = false;
    };

    static Cell cell(QAbstractItemView* list, int row)
    {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
        EXPECT_NE(view, nullptr);
        QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
        if (!table)
            return {};
        QAccessibleInterface* c = table->cellAt(row, 0);
        EXPECT_NE(c, nullptr) << "row " << row;
        if (!c)
            return {};
        const QAccessible::State s = c->state();
        EXPECT_FALSE(s.checked && s.checkStateMixed) << "row " << row;
        EXPECT_TRUE(s.checkable) << "row " << row;
        Cell result;
        result.name = c->text(QAccessible::Name);
        result.tick = s.checkStateMixed ? Heard::PartlyTicked : s.checked ? Heard::Ticked : Heard::Unticked;
        const int index = view->indexOfChild(c);
        result.sameAsChild = index >= 0 && view->child(index) == c && c->parent() == view;
        return result;
    }

    void expectHeard(QAbstractItemView* list, int row, const QString& name, Heard tick)
    {
        const Cell c = cell(list, row);
        EXPECT_EQ(c.name, name) << list->objectName().toStdString() << " row " << row;
        EXPECT_EQ(c.tick, tick) << list->objectName().toStdString() << " row " << row << " " << name.toStdString();
        EXPECT_TRUE(c.sameAsChild) << list->objectName().toStdString() << " row " << row;
    }
};

TEST_F(PartialTickAccessibleTest, RowsDrawnPartlyTickedAreAnnouncedPartiallyCheckedWithTheirNames)
{
    plugSmallIPod();
    Form1& w = start();
    clickRow(w.lstArtists, 1);  // Alpha Band: First Light with Morning, Noon, Evening
    clickCheck(w.lstSongs, 2);  // Noon only

    struct Case {
        QAbstractItemView* list;
        int row;
        const char* name;
        Heard tick;
    };
    const Case cases[] = {
        {w.lstArtists, 0, "All (2 Artists)", Heard::PartlyTicked},
        {w.lstArtists, 1, "Alpha Band", Heard::PartlyTicked},
        {w.lstArtists, 2, "Beta", Heard::Unticked},
        {w.lstAlbums, 0, "All (1 Album)", Heard::PartlyTicked},
        {w.lstAlbums, 1, "First Light", Heard::PartlyTicked},
        {w.lstSongs, 0, "All (3 Items)", Heard::PartlyTicked},
        {w.lstSongs, 1, "Morning", Heard::Unticked},
        {w.lstSongs, 2, "Noon", Heard::Ticked},
    };
    for (const Case& c : cases)
        expectHeard(c.list, c.row, QString::fromUtf8(c.name), c.tick);

    // Every song of the album: full ticks, announced as such.
    clickCheck(w.lstSongs, 1);
    clickCheck(w.lstSongs, 3);
    expectHeard(w.lstSongs, 0, QStringLiteral("All (3 Items)"), Heard::Ticked);
    expectHeard(w.lstAlbums, 1, QStringLiteral("First Light"), Heard::Ticked);
    expectHeard(w.lstArtists, 1, QStringLiteral("Alpha Band"), Heard::Ticked);

    // The song list's All row over some of its songs.
    clickCheck(w.lstSongs, 3);
    expectHeard(w.lstAlbums, 1, QStringLiteral("First Light"), Heard::PartlyTicked);
}

TEST_F(PartialTickAccessibleTest, ThePartialTickIsHeardAfterTheListsAreRefilledWhileAScreenReaderListens)
{
    plugSmallIPod();
    Form1& w = start();
    // With a screen reader running, a view tells its interface of every refill (the offscreen
    // platform runs none, so the test tells it as the view would); the reader asks once the
    // window has laid the list out again.
    const auto refilled = [](QAbstractItemView* list) {
        QAccessibleTableModelChangeEvent reset(list, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::queryAccessibleInterface(list)->tableInterface()->modelChange(&reset);
        QCoreApplication::processEvents();
    };
    expectHeard(w.lstAlbums, 0, QStringLiteral("All (3 Albums)"), Heard::Unticked);
    expectHeard(w.lstSongs, 0, QStringLiteral("All (5 Items)"), Heard::Unticked);
    clickRow(w.lstArtists, 1);
    refilled(w.lstAlbums);
    refilled(w.lstSongs);
    clickCheck(w.lstSongs, 1);
    expectHeard(w.lstAlbums, 0, QStringLiteral("All (1 Album)"), Heard::PartlyTicked);
    expectHeard(w.lstAlbums, 1, QStringLiteral("First Light"), Heard::PartlyTicked);
    expectHeard(w.lstSongs, 1, QStringLiteral("Morning"), Heard::Ticked);
    clickRow(w.lstArtists, 2);  // Beta: Clips and Second, nothing ticked
    refilled(w.lstAlbums);
    refilled(w.lstSongs);
    expectHeard(w.lstSongs, 2, QStringLiteral("Only Song"), Heard::Unticked);
    expectHeard(w.lstAlbums, 0, QStringLiteral("All (2 Albums)"), Heard::Unticked);
    expectHeard(w.lstArtists, 1, QStringLiteral("Alpha Band"), Heard::PartlyTicked);
}

}  // namespace
}  // namespace quillet::test
