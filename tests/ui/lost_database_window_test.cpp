// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

// The window on iPods whose database is lost or damaged: the songs read from their files, with
// the progress bar moving and the window painting meanwhile; the songs the database does not
// list; a database cut in the middle, completed.

#include "support/file_helpers.h"
#include "support/gpod_media_ipod.h"
#include "window_fixture.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

namespace quillet::test {
namespace {

/// Notes, at each paint of the progress bar while the library loads, the value it shows.
class PaintWatch : public QObject {
  public:
    PaintWatch(QProgressBar* bar, Library& library) : m_bar(bar), m_library(library) { bar->installEventFilter(this); }
    std::vector<int> values;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar && event->type() == QEvent::Paint && m_library.Loading)
            values.push_back(m_bar->value());
        return false;
    }

  private:
    QProgressBar* m_bar;
    Library& m_library;
};

class LostDatabaseWindow : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const QString error = writeGpodMediaIPod(ipodRoot(), GpodFormat::ITunesDB, mediaSongs());
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    QString database() const { return ipodRoot() + QStringLiteral("/iPod_Control/iTunes/iTunesDB"); }

    /// start(), with `watch` made over the window's progress bar before the first load.
    Form1& startWatching(std::unique_ptr<PaintWatch>& watch)
    {
        return start([&watch](Form1& w) { watch = std::make_unique<PaintWatch>(w.prgCopy, w.library()); });
    }
};

TEST_F(LostDatabaseWindow, WithoutItsDatabaseTheSongsAreReadFromTheirFilesAsTheBarMoves)
{
    ASSERT_TRUE(QFile::remove(database()));
    volumes.add(ipodRoot(), QStringLiteral("TEST IPOD"));

    std::unique_ptr<PaintWatch> watch;
    Form1& w = startWatching(watch);

    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.lblMessage->text(),
              QStringLiteral("The iPod's database could not be used: the songs were read from their files."));
    EXPECT_EQ(w.library().TrackCount, 8);
    const QStringList artists = rows(w.lstArtists);
    for (const char* name : {"Alpha Band", "Beta", "Gamma"})
        EXPECT_TRUE(artists.contains(QLatin1String(name))) << artists.join(QLatin1Char('|')).toStdString();
    // The window painted its bar while the files were read, and the bar showed them being read.
    ASSERT_FALSE(watch->values.empty());
    EXPECT_GT(*std::max_element(watch->values.begin(), watch->values.end()), w.prgCopy->minimum());
}

TEST_F(LostDatabaseWindow, SongsTheDatabaseDoesNotListAreShownAndCounted)
{
    ASSERT_NO_FATAL_FAILURE(writeMediaFile(
        ipodRoot() + QStringLiteral("/iPod_Control/Music/F01/LOST.mp3"),
        {QStringLiteral("Left Behind"), QStringLiteral("Delta"), QStringLiteral("Crash"), QStringLiteral("mp3")}));
    volumes.add(ipodRoot(), QStringLiteral("TEST IPOD"));

    Form1& w = start();

    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(w.lblMessage->text(), QStringLiteral("Also found 1 song that the iPod's database does not list."));
    EXPECT_EQ(w.library().TrackCount, 9);
    EXPECT_TRUE(rows(w.lstArtists).contains(QStringLiteral("Delta")));
}

TEST_F(LostDatabaseWindow, ADatabaseCutInTheMiddleSaysItsErrorThenWhatMadeUpForIt)
{
    const QByteArray whole = readFile(database());
    qsizetype at = -1;
    for (int i = 0; i < 5; ++i)
        at = whole.indexOf("mhit", at + 1);
    ASSERT_GT(at, 0);
    writeFile(database(), whole.left(at + 10));
    volumes.add(ipodRoot(), QStringLiteral("TEST IPOD"));

    Form1& w = start();

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Error "))) << prompter.shown[0].text.toStdString();
    EXPECT_EQ(w.lblMessage->text(),
              QStringLiteral("The iPod's database could be read only in part: 4 songs from the database, 4 from "
                             "their files."));
    EXPECT_EQ(w.library().TrackCount, 8);
}

}  // namespace
}  // namespace quillet::test
