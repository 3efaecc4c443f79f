// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// What the window says when the iPod's database is not a database: the error box says that the
// iPod's database could not be read and names the file, in either database layout.

#include "support/file_helpers.h"
#include "support/qt_printers.h"
#include "support/sqlite_fixture.h"
#include "window_fixture.h"

#include <QLabel>
#include <QRandomGenerator>

namespace quillet::test {
namespace {

using test::randomBytes;

// The volume is added before start(), so the window's first load already meets the broken file and
// the box is up by the time start() returns.
TEST_F(WindowTest, ADatabaseOfRandomBytesSaysTheIPodsDatabaseCouldNotBeRead)
{
    const QString itunes = ipodRoot() + QStringLiteral("/iPod_Control/iTunes/");
    const QString database = itunes + QStringLiteral("iTunesDB");
    // 256 * 1024 gives 262144 bytes, so the file is neither empty nor short; the expected text
    // shows it is refused for how it begins.
    writeFile(database, randomBytes(256 * 1024, 11));
    volumes.add(ipodRoot(), QStringLiteral("TEST IPOD"));

    Form1& w = start();

    // Fatal on purpose: the checks below index shown[0], which must exist. Exactly one box also
    // means the failure is not reported twice.
    ASSERT_EQ(prompter.shown.size(), 1u) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Error 13: The iPod's database could not be read. ") + database
                                          + QStringLiteral(": does not begin with a database header (mhbd)"));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error"));
    // Not even the "All" row that heads a loaded artist list is there.
    EXPECT_EQ(w.lstArtists->model()->rowCount(), 0);
}

TEST_F(WindowTest, ASqliteLibraryOfRandomBytesIsNamedInTheMessage)
{
    SqliteLibrary library;
    SqliteRow& row = library.rows.emplace_back();
    row.title = QStringLiteral("Song");
    row.artist = QStringLiteral("Artist");
    row.album = QStringLiteral("Album");
    row.location = QStringLiteral("F00/SONG.mp3");
    // The helper returns its error text, empty on success, so comparing with an empty string
    // prints the reason when it fails.
    ASSERT_EQ(writeSqliteIpod(ipodRoot(), library), QString());
    const QString damaged = sqliteFolder(ipodRoot()) + QStringLiteral("/Library.itdb");
    // The valid library is written first, then overwritten at its own length: the size is read
    // before writeFile replaces the content, so only the bytes differ.
    writeFile(damaged, randomBytes(readFile(damaged).size(), 12));
    volumes.add(ipodRoot(), QStringLiteral("TEST IPOD"));

    Form1& w = start();

    ASSERT_EQ(prompter.shown.size(), 1u) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Error 26: The iPod's database could not be read. ") + damaged
                                          + QStringLiteral(": file is not a database"));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(w.lstArtists->model()->rowCount(), 0);
}

}  // namespace
}  // namespace quillet::test
