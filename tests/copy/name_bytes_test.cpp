// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The names a copy run gives out, as the file system sees them: titles and folders whose texts
// differ only in lone surrogates are one name in bytes, and no name the run gives out is hidden.

#include "copy/copy_run.h"

#include "support/copy_run_rig.h"
#include "support/file_helpers.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>

#include <dirent.h>

namespace quillet {
namespace {

using test::filesUnder;
using test::readFile;
using test::ScriptedOverwriteAsker;

/// The names in `folder` as the kernel holds them, sorted.
QList<QByteArray> rawNamesIn(const QString& folder)
{
    QList<QByteArray> names;
    DIR* const listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing) {
        ADD_FAILURE() << "cannot list " << folder.toStdString();
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

/// An iPod folder of real files, a browser over headless controls, and a copy run into `dest`.
class NameBytesTest : public ::testing::Test, protected test::CopyRunRig {
  protected:
    /// Adds a track under a new or known artist and album, its file holding `content`, with
    /// details of its own (a genre, and a place in the playlists).
    TrackRecord& add(const QString& artist, const QString& album, const QString& title, const QByteArray& content,
                     const QString& genre = QString())
    {
        TrackDetails details;
        details.Genre = genre;
        library.Details.push_back(details);
        TrackRecord& track = test::addTrackWithFile(library, root, artist, album, title, 0, content);
        track.DetailIndex = static_cast<qint32>(library.Details.size() - 1);
        return track;
    }

    /// Shows the library, ticks everything through the artist list's All row and copies it.
    void copyAll()
    {
        showAndTickAll();
        run->cmdCopy_Click(options);
    }
};

TEST_F(NameBytesTest, TitlesThatDifferOnlyInLoneSurrogatesGetFilesOfTheirOwn)
{
    // Written as they are, the three would be one file: the encoder gives every lone half of a
    // surrogate pair the same bytes. Whatever the answer to a question about an existing file,
    // none may be asked and none of the three may be lost. (In lower case: case folding leaves
    // such a name as it is; with a capital in it, it may write U+FFFD for lone halves itself.)
    add("Band", "Album", QStringLiteral("song") + QChar(0xD800), "one");
    add("Band", "Album", QStringLiteral("song") + QChar(0xDC00), "two");
    add("Band", "Album", QStringLiteral("song") + QChar(0xDBFF), "three");
    options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true};
    struct Case {
        const char* name;
        int answer;
    };
    for (const Case& c : {Case{"skip", OverwriteAnswer::Skip}, Case{"replace", OverwriteAnswer::Replace}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(dest).removeRecursively() && QDir().mkpath(dest));
        asker.questions.clear();
        prompter.shown.clear();
        asker.presses = {ScriptedOverwriteAsker::Press{c.answer, true}};
        copyAll();

        EXPECT_EQ(prompter.texts(), QStringList{"Copy completed!"});
        EXPECT_TRUE(asker.questions.isEmpty()) << asker.questions.join('\n').toStdString();
        EXPECT_EQ(run->lastRun().copiedFiles, 3);
        EXPECT_EQ(run->lastRun().skippedExisting, 0);
        const QList<QByteArray> names = rawNamesIn(dest + "/Band/Album");
        const QByteArray song = QByteArray("song") + QString(QChar::ReplacementCharacter).toUtf8();
        EXPECT_EQ(names, (QList<QByteArray>{song + " (2).mp3", song + " (3).mp3", song + ".mp3"}));
        QStringList contents;
        for (const QByteArray& name : names) {
            QStringDecoder strict(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
            const QString text = strict(name);
            EXPECT_FALSE(strict.hasError()) << name.toHex().toStdString();  // the name is text
            contents << QString::fromUtf8(readFile(dest + "/Band/Album/" + text));
        }
        contents.sort();
        EXPECT_EQ(contents, (QStringList{"one", "three", "two"}));
    }
}

TEST_F(NameBytesTest, ArtistFoldersThatAreOneInBytesAreOneFolder)
{
    // "Ab" and "AB" share a folder, on a disk that tells case apart too; so do they when lone
    // surrogates that the disk cannot tell apart follow them.
    add(QStringLiteral("Ab") + QChar(0xD800), "Album", "Intro", "first");
    add(QStringLiteral("AB") + QChar(0xDC00), "Album", "Intro", "second");
    options.boxes = NamingBoxes{.chkArtist = true};
    copyAll();

    EXPECT_EQ(prompter.texts(), QStringList{"Copy completed!"});
    const QString folder = QStringLiteral("Ab") + QChar(QChar::ReplacementCharacter);
    EXPECT_EQ(filesUnder(dest), (QStringList{folder + "/Intro (2).mp3", folder + "/Intro.mp3"}));
    EXPECT_EQ(readFile(dest + "/" + folder + "/Intro.mp3"), "first");
    EXPECT_EQ(readFile(dest + "/" + folder + "/Intro (2).mp3"), "second");
    EXPECT_TRUE(asker.questions.isEmpty());
}

TEST_F(NameBytesTest, NoNameTheRunGivesOutIsHidden)
{
    // Genre, artist, album, song and playlist names that start with a dot: each folder and file
    // shows in a file manager and in players that pass over hidden entries.
    add(".38 Special", "...And Justice for All", ".Intro", "intro", ".hack");
    add(".38 Special", "...And Justice for All", "Outro.", "outro", ".hack");
    PlaylistRecord playlist;
    playlist.Name = QStringLiteral(".Mix");
    playlist.Tracks = {1, 0};
    library.Playlists = {playlist};
    options.boxes = NamingBoxes{.chkGenre = true, .chkArtist = true, .chkAlbum = true};
    options.savePlaylists = true;
    copyAll();

    EXPECT_EQ(prompter.texts(), QStringList{"Copy completed!"});
    const QString album = QStringLiteral("_hack/_38 Special/_..And Justice for All/");
    EXPECT_EQ(filesUnder(dest), (QStringList{"Playlists/_Mix.m3u8", album + "Outro.mp3", album + "_Intro.mp3"}));
    EXPECT_EQ(readFile(dest + "/" + album + "_Intro.mp3"), "intro");
    EXPECT_EQ(readFile(dest + "/Playlists/_Mix.m3u8"), "#EXTM3U\n#EXTINF:-1,.38 Special - Outro.\n../" + album.toUtf8()
                                                           + "Outro.mp3\n"
                                                             "#EXTINF:-1,.38 Special - .Intro\n../"
                                                           + album.toUtf8() + "_Intro.mp3\n");
    QDirIterator it(dest, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        EXPECT_FALSE(it.fileName().startsWith(u'.')) << it.filePath().toStdString();
    }
}

}  // namespace
}  // namespace quillet
