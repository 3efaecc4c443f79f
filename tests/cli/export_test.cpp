// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli copy carrying the library out with the music, on iPods written by libgpod with real
// MP3, M4A, WAV and AIFF files: genre folders, playlist files, tags and modification times.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/gpod_rich_fixture.h"
#include "support/media_files.h"
#include "support/tag_reading.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fileref.h>
#include <tpropertymap.h>

#include <gtest/gtest.h>

#include <map>

namespace quillet {
namespace {

QString tagOf(const QString& path, const char* key)
{
    return test::tagOf(path, key, QStringLiteral("<absent>"));
}

using test::CliRun;
using test::GpodFormat;
using test::readFile;
using test::runQuilletCli;
using test::writeFile;

QString pathOn(const QString& root, const QString& ipodPath)
{
    return root + QString(ipodPath).replace(QLatin1Char(':'), QLatin1Char('/'));
}

class CliExport : public ::testing::TestWithParam<GpodFormat> {
  protected:
    void SetUp() override
    {
        library = test::richGpodLibrary();
        // The last track, with nothing but a file, becomes an AIFF file in a compilation of our
        // own, so that every format the tags are written to is copied.
        test::RichGpodTrack& bare = library.tracks.back();
        bare.title = QStringLiteral("Foghorn");
        bare.artist = QStringLiteral("The Lanterns");
        bare.album = QStringLiteral("Harbour Lights");
        bare.genre = QStringLiteral("Rock");
        bare.year = 1998;
        bare.trackNumber = 9;
        bare.ipodPath = QStringLiteral(":iPod_Control:Music:F14:FOGH.aiff");
        bare.filetype = QStringLiteral("AIFF audio file");
        library.playlists.push_back({QStringLiteral("Foghorn"), {static_cast<int>(library.tracks.size()) - 1}});
        ASSERT_EQ(test::writeRichGpodLibrary(root, GetParam(), library), QString());
    }

    /// Writes a real tone for track `index`, with tags of its own that the library must win over.
    void writeTrackFile(int index)
    {
        const test::RichGpodTrack& t = library.tracks[static_cast<size_t>(index)];
        const QString path = pathOn(root, t.ipodPath);
        ASSERT_NO_FATAL_FAILURE(
            test::writeTone(path, {QStringLiteral("title=stale title"), QStringLiteral("genre=stale genre")}));
        // An old file, so that a copy stamped with the time of copying would show.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime(QDate(2011, 3, 4), QTime(5, 6, 7), Qt::UTC), QFileDevice::FileModificationTime));
    }
    int indexOf(const char* title) const
    {
        for (size_t i = 0; i < library.tracks.size(); ++i)
            if (library.tracks[i].title == QString::fromUtf8(title))
                return static_cast<int>(i);
        ADD_FAILURE() << "no track " << title;
        return 0;
    }

    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/ipod");
    QString dest = dir.path() + QStringLiteral("/dest");
    test::RichGpodLibrary library;
};

TEST_P(CliExport, GenreFoldersPlaylistsTagsAndDatesComeOutWithTheMusic)
{
    // Road Trip: Low Tide, Strandbar, Là-bas, Low Tide, 花火; Lieblingslieder: Möwen, Undertow
    // (its file is missing), Lighthouse Keeper (already in DEST).
    for (const char* title :
         {"Low Tide", "Strandbar", "Là-bas, près de l'eau", "花火", "Möwen über Sylt", "Lighthouse Keeper", "Foghorn"})
        ASSERT_NO_FATAL_FAILURE(writeTrackFile(indexOf(title)));
    const QString keeper = QStringLiteral("Rock/The Lanterns/Harbour Lights/02 Lighthouse Keeper.mp3");
    writeFile(dest + QLatin1Char('/') + keeper, "the user's own copy");
    const auto ipodBefore = test::treeSnapshot(root);

    const CliRun run =
        runQuilletCli({QStringLiteral("copy"), root, dest, QStringLiteral("--folders=genre,artist,album"),
                       QStringLiteral("--playlist=Road Trip"), QStringLiteral("--playlist=Lieblingslieder für Ärger"),
                       QStringLiteral("--playlist=Foghorn"), QStringLiteral("--playlists"), QStringLiteral("--tags"),
                       QStringLiteral("--yes")});

    EXPECT_EQ(run.status, 1) << run.err.constData();  // Undertow's file is missing
    EXPECT_TRUE(run.out.contains("Copied 6 files")) << run.out.constData();
    EXPECT_TRUE(run.out.contains("skipped 1 existing, 1 failed, 1 not copied, 4 playlists, 6 tagged.\n"))
        << run.out.constData();
    EXPECT_EQ(test::treeSnapshot(root), ipodBefore) << "the iPod is never written";

    const struct {
        const char* title;
        const char* file;
    } copies[] = {
        {"Low Tide", "Rock/The Lanterns/Harbour Lights/01 Low Tide.mp3"},
        {"Strandbar", "Dance/DJ Küste/Sommerhits 2003/01 Strandbar.m4a"},
        {"Là-bas, près de l'eau", "Chanson/Édith Lumière/Chansons d'été/03 Là-bas, près de l'eau.m4a"},
        {"花火", "J-Pop/山田花子/夏の夜/01 花火.mp3"},
        {"Möwen über Sylt", "Dance/Die Wellen/Sommerhits 2003/02 Möwen über Sylt.mp3"},
        {"Foghorn", "Rock/The Lanterns/Harbour Lights/09 Foghorn.aiff"},
    };
    QStringList expected{
        keeper, QStringLiteral("Playlists/Road Trip.m3u8"), QStringLiteral("Playlists/Favourites ★.m3u8"),
        QStringLiteral("Playlists/Lieblingslieder für Ärger.m3u8"), QStringLiteral("Playlists/Foghorn.m3u8")};
    for (const auto& c : copies)
        expected << QString::fromUtf8(c.file);
    expected.sort();
    EXPECT_EQ(test::filesUnder(dest), expected);
    EXPECT_EQ(readFile(dest + QLatin1Char('/') + keeper), "the user's own copy");

    for (const auto& c : copies) {
        SCOPED_TRACE(c.file);
        const test::RichGpodTrack& t = library.tracks[static_cast<size_t>(indexOf(c.title))];
        const QString copy = dest + QLatin1Char('/') + QString::fromUtf8(c.file);
        const QString source = pathOn(root, t.ipodPath);
        EXPECT_EQ(QFileInfo(copy).lastModified(), QFileInfo(source).lastModified());
        EXPECT_EQ(tagOf(copy, "TITLE"), t.title);
        EXPECT_EQ(tagOf(copy, "ARTIST"), t.artist);
        EXPECT_EQ(tagOf(copy, "ALBUM"), t.album);
        EXPECT_EQ(tagOf(copy, "GENRE"), t.genre);
        EXPECT_EQ(tagOf(copy, "DATE"), QString::number(t.year));
        const QString trackNumber = t.trackCount ? QStringLiteral("%1/%2").arg(t.trackNumber).arg(t.trackCount)
                                                 : QString::number(t.trackNumber);
        EXPECT_EQ(tagOf(copy, "TRACKNUMBER"), trackNumber);
        EXPECT_EQ(tagOf(copy, "ALBUMARTIST"), t.albumArtist.isEmpty() ? QStringLiteral("<absent>") : t.albumArtist);
        EXPECT_EQ(tagOf(copy, "COMPILATION"), t.compilation ? QStringLiteral("1") : QStringLiteral("0"));
        if (t.discNumber) {
            EXPECT_EQ(tagOf(copy, "DISCNUMBER"), QStringLiteral("%1/%2").arg(t.discNumber).arg(t.discCount));
        }
        if (!t.composer.isEmpty()) {
            EXPECT_EQ(tagOf(copy, "COMPOSER"), t.composer);
        }
    }

    EXPECT_EQ(readFile(dest + QStringLiteral("/Playlists/Road Trip.m3u8")),
              "#EXTM3U\n"
              "#EXTINF:241,The Lanterns - Low Tide\n../Rock/The Lanterns/Harbour Lights/01 Low Tide.mp3\n"
              "#EXTINF:198,DJ Küste - Strandbar\n../Dance/DJ Küste/Sommerhits 2003/01 Strandbar.m4a\n"
              "#EXTINF:233,Édith Lumière - Là-bas, près de l'eau\n"
              "../Chanson/Édith Lumière/Chansons d'été/03 Là-bas, près de l'eau.m4a\n"
              "#EXTINF:241,The Lanterns - Low Tide\n../Rock/The Lanterns/Harbour Lights/01 Low Tide.mp3\n"
              "#EXTINF:262,山田花子 - 花火\n../J-Pop/山田花子/夏の夜/01 花火.mp3\n");
    EXPECT_EQ(readFile(dest + QStringLiteral("/Playlists/Lieblingslieder für Ärger.m3u8")),
              "#EXTM3U\n"
              "#EXTINF:177,Die Wellen - Möwen über Sylt\n../Dance/Die Wellen/Sommerhits 2003/02 Möwen über Sylt.mp3\n"
              "#EXTINF:305,The Lanterns - Lighthouse Keeper\n../"
                  + keeper.toUtf8() + "\n");
    // Every line of every playlist names a file that is there.
    for (const QString& name : QDir(dest + QStringLiteral("/Playlists")).entryList(QDir::Files))
        for (const QByteArray& line : readFile(dest + QStringLiteral("/Playlists/") + name).split('\n'))
            if (line.startsWith("../")) {
                EXPECT_TRUE(QFileInfo::exists(dest + QStringLiteral("/Playlists/") + QString::fromUtf8(line)))
                    << name.toStdString() << ": " << line.constData();
            }
}

TEST_P(CliExport, WithoutTagsTheCopiesAreTheIPodsFilesByteForByte)
{
    for (const char* title : {"Low Tide", "Strandbar", "Foghorn"})
        ASSERT_NO_FATAL_FAILURE(writeTrackFile(indexOf(title)));
    const CliRun run = runQuilletCli({QStringLiteral("copy"), root, dest, QStringLiteral("--folders=none"),
                                      QStringLiteral("--playlist=Foghorn"), QStringLiteral("--playlist=Road Trip"),
                                      QStringLiteral("--yes")});
    EXPECT_TRUE(run.out.contains("skipped 0 existing, 2 failed, 2 not copied.\n"))
        << run.out.constData();  // Là-bas, 花火
    const struct {
        const char* title;
        const char* file;
    } copies[] = {{"Low Tide", "01 Low Tide.mp3"}, {"Strandbar", "01 Strandbar.m4a"}, {"Foghorn", "09 Foghorn.aiff"}};
    for (const auto& c : copies) {
        const QString source = pathOn(root, library.tracks[static_cast<size_t>(indexOf(c.title))].ipodPath);
        const QString copy = dest + QLatin1Char('/') + QString::fromUtf8(c.file);
        EXPECT_EQ(readFile(copy), readFile(source)) << c.file;
        EXPECT_EQ(QFileInfo(copy).lastModified(), QFileInfo(source).lastModified()) << c.file;
    }
    EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/Playlists")));

    // With --tags, a file that is no format tags are written to is copied as it is, and counted.
    const QString strandbar = pathOn(root, library.tracks[static_cast<size_t>(indexOf("Strandbar"))].ipodPath);
    writeFile(strandbar, QByteArray(6000, 'x'));  // not an MP4 file whatever its name says
    const CliRun tagged =
        runQuilletCli({QStringLiteral("copy"), root, dest + QStringLiteral("2"), QStringLiteral("--folders=none"),
                       QStringLiteral("--playlist=Road Trip"), QStringLiteral("--tags"), QStringLiteral("--yes")});
    EXPECT_TRUE(tagged.out.contains("2 failed, 2 not copied, 1 tagged, 1 files kept their own tags.\n"))
        << tagged.out.constData();
    EXPECT_EQ(readFile(dest + QStringLiteral("2/01 Strandbar.m4a")), QByteArray(6000, 'x'));
}

TEST_P(CliExport, AnUnknownPlaylistIsAUsageErrorNamingIt)
{
    const CliRun run = runQuilletCli({QStringLiteral("copy"), root, dest, QStringLiteral("--playlist=Road Trip"),
                                      QStringLiteral("--playlist=No Such List"), QStringLiteral("--yes")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("No Such List")) << run.err.constData();
    EXPECT_FALSE(QFileInfo::exists(dest));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CliExport, ::testing::Values(GpodFormat::ITunesDB, GpodFormat::NanoSQLite),
                         [](const auto& param) {
                             return param.param == GpodFormat::ITunesDB ? std::string("ClassicITunesDB")
                                                                        : std::string("NanoSQLite");
                         });

}  // namespace
}  // namespace quillet
