// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The folders a copy run makes for its tracks: which ones the naming boxes ask for, and an
// existing folder whose name differs only in letter case (by the one caseless rule) taken for
// the artist or album it names.

#include "copy/destination_naming.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillet {
namespace {

class DestinationFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(m_dest);
    }

    /// The folder `folders` hands out for the names, checked to exist; empty after an error.
    QString make(DestinationFolders& folders, const QString& genre, const QString& artist, const QString& album,
                 const NamingBoxes& boxes)
    {
        QString DestDir;
        QString folderKey;
        const Error error = folders.make(genre, artist, album, boxes, DestDir, folderKey);
        EXPECT_FALSE(error) << error.description.toStdString();
        EXPECT_TRUE(QFileInfo(DestDir).isDir()) << DestDir.toStdString();
        return error ? QString() : DestDir;
    }

    QTemporaryDir m_dir;
    QString m_dest = m_dir.path() + QStringLiteral("/dest/");
};

TEST_F(DestinationFoldersTest, TheBoxesSayWhichFoldersATrackGoesTo)
{
    struct Case {
        NamingBoxes boxes;
        const char* folder;
    };
    const Case cases[] = {
        {NamingBoxes{.chkArtist = true, .chkAlbum = true}, "A/B/"},
        {NamingBoxes{.chkAlbum = true}, "B/"},
        {NamingBoxes{.chkArtist = true, .chkArtistName = true, .chkAlbumName = true, .chkTrackNum = true}, "A/"},
        {NamingBoxes{}, ""},
        {NamingBoxes{.chkGenre = true, .chkArtist = true, .chkAlbum = true}, "G/A/B/"},
        {NamingBoxes{.chkGenre = true, .chkArtistName = true, .chkAlbumName = true, .chkTrackNum = true}, "G/"},
    };
    DestinationFolders folders(m_dest, QString());
    for (const Case& c : cases)
        EXPECT_EQ(make(folders, "G", "A", "B", c.boxes), m_dest + QString::fromLatin1(c.folder)) << c.folder;
}

TEST_F(DestinationFoldersTest, AFolderThatDiffersOnlyInLetterCaseIsReused)
{
    struct Case {
        const char* existing;
        const char* artist;
        const char* used;  // the artist folder the track goes to
    };
    const Case cases[] = {
        {"ABBA", "abba", "ABBA"},
        {"ΟΔΟΣ", "οδος", "ΟΔΟΣ"},
        {"STRASSE", "straße", "STRASSE"},
        {"ıstanbul", "ISTANBUL", "ISTANBUL"},  // dotless ı is not I: a folder of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.artist);
        QDir(m_dest).removeRecursively();
        QDir().mkpath(m_dest + QString::fromUtf8(c.existing));
        DestinationFolders folders(m_dest, QString());
        const NamingBoxes boxes{.chkArtist = true, .chkAlbum = true};
        EXPECT_EQ(make(folders, QString(), QString::fromUtf8(c.artist), QStringLiteral("Album"), boxes),
                  m_dest + QString::fromUtf8(c.used) + QStringLiteral("/Album/"));
        // Within the run another spelling of the album finds the folder just made.
        EXPECT_EQ(make(folders, QString(), QString::fromUtf8(c.artist), QStringLiteral("ALBUM"), boxes),
                  m_dest + QString::fromUtf8(c.used) + QStringLiteral("/Album/"));
    }
}

}  // namespace
}  // namespace quillet
