// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The iPod shuffle's iTunesSD, as libgpod writes it for a 1st, 3rd and 4th generation shuffle:
// the songs in order with their paths, types and numbers, the playlists of the bdhs layout, and
// damaged files, which give an error that names the file and keep what was read before it.

#include "library/itunes_sd_reader.h"
#include "library/library_loading.h"
#include "library/regular_file.h"

#include "support/file_helpers.h"
#include "support/gpod_shuffle_fixture.h"
#include "support/qt_printers.h"
#include "support/special_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

using test::GpodShuffleModel;
using test::GpodShufflePlaylist;
using test::GpodShuffleSong;

constexpr quint64 kDbid = 0x5348554600000000ULL;

/// Six songs of the three file types, one with a name beyond Latin-1, a podcast, and one whose
/// path climbs out of the iPod.
std::vector<GpodShuffleSong> fixtureSongs()
{
    return {
        {QStringLiteral(":iPod_Control:Music:F00:AAAA.mp3"), QStringLiteral("MPEG audio file"), 3, 1, 1, kDbid + 1},
        {QStringLiteral(":iPod_Control:Music:F01:Čajovna ☕.m4a"), QStringLiteral("AAC audio file"), 12, 2, 1,
         kDbid + 2},
        {QStringLiteral(":iPod_Control:Music:F02:CCCC.wav"), QStringLiteral("WAV audio file"), 1, 1, 1, kDbid + 3},
        {QStringLiteral(":iPod_Control:Music:F03:PODC.mp3"), QStringLiteral("MPEG audio file"), 0, 0, 4, kDbid + 4},
        {QStringLiteral(":iPod_Control:Music:..:..:..:outside.mp3"), QStringLiteral("MPEG audio file"), 5, 1, 1,
         kDbid + 5},
        {QStringLiteral(":iPod_Control:Music:F05:EEEE.m4a"), QStringLiteral("AAC audio file"), 7, 3, 1, kDbid + 6},
    };
}

/// The paths libgpod writes for fixtureSongs(), its ":" turned into "/".
const QString kPaths[] = {
    QStringLiteral("/iPod_Control/Music/F00/AAAA.mp3"),         QStringLiteral("/iPod_Control/Music/F01/Čajovna ☕.m4a"),
    QStringLiteral("/iPod_Control/Music/F02/CCCC.wav"),         QStringLiteral("/iPod_Control/Music/F03/PODC.mp3"),
    QStringLiteral("/iPod_Control/Music/../../../outside.mp3"), QStringLiteral("/iPod_Control/Music/F05/EEEE.m4a"),
};
constexpr quint32 kTypes[] = {ShuffleFileType::Mp3, ShuffleFileType::Aac, ShuffleFileType::Wav,
                              ShuffleFileType::Mp3, ShuffleFileType::Mp3, ShuffleFileType::Aac};
constexpr int kClimbingSong = 4;

std::vector<GpodShufflePlaylist> fixturePlaylists()
{
    return {
        {QStringLiteral("Road"), false, {2, 0, 5}},
        {QStringLiteral("Quiet"), false, {1}},
        {QStringLiteral("Casts"), true, {3}},
        {QStringLiteral("Twice"), false, {5, 5, 4}},
    };
}

/// An iPod shuffle written by libgpod in a folder of its own.
struct Shuffle {
    QTemporaryDir dir;
    QString root;
    QString sdPath;
    QByteArray bytes;  // the iTunesSD libgpod wrote

    explicit Shuffle(GpodShuffleModel model)
    {
        root = dir.path() + QStringLiteral("/ipod");
        sdPath = root + QStringLiteral("/iPod_Control/iTunes/iTunesSD");
        const QString error = test::writeGpodShuffle(root, model, fixtureSongs(), fixturePlaylists());
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        bytes = test::readFile(sdPath);
    }
};

quint32 le32At(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
void setLe32(QByteArray& b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}
void setLe16(QByteArray& b, qsizetype at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void setBe24(QByteArray& b, qsizetype at, quint32 v)
{
    b[at] = static_cast<char>(v >> 16);
    b[at + 1] = static_cast<char>(v >> 8);
    b[at + 2] = static_cast<char>(v);
}

// Where the records of a libgpod-written bdhs file lie, found the way the layout documents them.
qsizetype songListAt(const QByteArray& b)
{
    return le32At(b, 36);
}
qsizetype songAt(const QByteArray& b, int index)
{
    return le32At(b, songListAt(b) + 20 + 4 * index);
}
qsizetype playlistListAt(const QByteArray& b)
{
    return le32At(b, 40);
}
/// The `index`th lphs record, the whole library (libgpod's first) counted.
qsizetype playlistAt(const QByteArray& b, int index)
{
    const qsizetype list = playlistListAt(b);
    const quint32 headerLength = le32At(b, list + 4);
    const quint16 count = qFromLittleEndian<quint16>(b.constData() + list + 8);
    return le32At(b, list + headerLength - 4 * count + 4 * index);
}

struct ModelCase {
    const char* name;
    GpodShuffleModel model;
    ShuffleLayout layout;
};

class ITunesSDModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ITunesSDModelTest, SongsComeInLibgpodsOrderWithTheirPathsTypesAndNumbers)
{
    Shuffle shuffle(GetParam().model);
    const auto before = test::treeSnapshot(shuffle.root);

    const ShuffleDatabase db = readITunesSD(shuffle.sdPath);

    EXPECT_EQ(test::treeSnapshot(shuffle.root), before) << "the reader wrote to the iPod";
    EXPECT_TRUE(db.readWhole()) << db.error.message().toStdString();
    EXPECT_EQ(db.layout, GetParam().layout);
    const std::vector<GpodShuffleSong> given = fixtureSongs();
    ASSERT_EQ(db.songs.size(), given.size());
    const bool numbered = GetParam().layout == ShuffleLayout::Bdhs;
    for (size_t i = 0; i < given.size(); ++i) {
        SCOPED_TRACE(i);
        const ShuffleSong& song = db.songs[i];
        EXPECT_EQ(song.path, kPaths[i]);
        EXPECT_EQ(song.fileType, kTypes[i]);
        EXPECT_EQ(song.followable, static_cast<int>(i) != kClimbingSong);
        // Only the bdhs layout has room for the numbers; the old one leaves them unknown.
        EXPECT_EQ(song.trackNumber, numbered ? given[i].trackNumber : 0);
        EXPECT_EQ(song.discNumber, numbered ? given[i].discNumber : 0);
        EXPECT_EQ(song.dbid, numbered ? given[i].dbid : 0u);
    }
}

TEST_P(ITunesSDModelTest, PlaylistsAreNumberedInOrderAndTheLibraryIsNoneOfThem)
{
    Shuffle shuffle(GetParam().model);
    const ShuffleDatabase db = readITunesSD(shuffle.sdPath);
    ASSERT_TRUE(db.readWhole()) << db.error.message().toStdString();

    if (GetParam().layout == ShuffleLayout::Fixed) {
        EXPECT_TRUE(db.playlists.empty());  // the first generations keep no playlists
        return;
    }
    struct Expected {
        QString name;
        ShufflePlaylistKind kind;
        std::vector<qint32> songs;
    };
    const std::vector<Expected> expected = {
        {QStringLiteral("Playlist 1"), ShufflePlaylistKind::Playlist, {2, 0, 5}},
        {QStringLiteral("Playlist 2"), ShufflePlaylistKind::Playlist, {1}},
        {QStringLiteral("Podcasts"), ShufflePlaylistKind::Podcasts, {3}},
        {QStringLiteral("Playlist 3"), ShufflePlaylistKind::Playlist, {5, 5, 4}},
    };
    ASSERT_EQ(db.playlists.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(db.playlists[i].name, expected[i].name);
        EXPECT_EQ(db.playlists[i].kind, expected[i].kind);
        EXPECT_EQ(db.playlists[i].songs, expected[i].songs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, ITunesSDModelTest,
    ::testing::Values(ModelCase{"FirstGeneration", GpodShuffleModel::FirstGeneration, ShuffleLayout::Fixed},
                      ModelCase{"ThirdGeneration", GpodShuffleModel::ThirdGeneration, ShuffleLayout::Bdhs},
                      ModelCase{"FourthGeneration", GpodShuffleModel::FourthGeneration, ShuffleLayout::Bdhs}),
    [](const ::testing::TestParamInfo<ModelCase>& param) { return std::string(param.param.name); });

// libgpod writes no audiobook list and no index beyond the songs: both are set in its file here.
// An audiobook list does not count among the numbered ones, and an index beyond the songs is
// dropped from its list while the rest of the list stays.
TEST(ITunesSDPlaylistTest, AudiobooksAreNamedAsSuchAndIndicesBeyondTheSongsAreDropped)
{
    Shuffle shuffle(GpodShuffleModel::FourthGeneration);
    QByteArray bytes = shuffle.bytes;
    setLe32(bytes, playlistAt(bytes, 1) + 24, 4);           // "Road" becomes an audiobook list
    setLe32(bytes, playlistAt(bytes, 4) + 44 + 4, 6);       // "Twice": its second entry names no song
    setLe32(bytes, playlistAt(bytes, 2) + 44, 0xFFFFFFFF);  // "Quiet": its only entry too

    const ShuffleDatabase db = parseITunesSD(bytes, shuffle.sdPath);

    ASSERT_TRUE(db.readWhole()) << db.error.message().toStdString();
    ASSERT_EQ(db.playlists.size(), 4u);
    EXPECT_EQ(db.playlists[0].name, QStringLiteral("Audiobooks"));
    EXPECT_EQ(db.playlists[0].kind, ShufflePlaylistKind::Audiobooks);
    EXPECT_EQ(db.playlists[0].songs, (std::vector<qint32>{2, 0, 5}));
    EXPECT_EQ(db.playlists[1].name, QStringLiteral("Playlist 1"));
    EXPECT_TRUE(db.playlists[1].songs.empty());
    EXPECT_EQ(db.playlists[2].name, QStringLiteral("Podcasts"));
    EXPECT_EQ(db.playlists[3].name, QStringLiteral("Playlist 2"));
    EXPECT_EQ(db.playlists[3].songs, (std::vector<qint32>{5, 4}));
}

// A path that climbs out of the iPod is never followed, though a file lies where it leads; the
// others are found as the other readers' tracks are, in any letter case.
TEST(ITunesSDPathTest, APathOutOfTheIPodIsNotFollowedAndTheOthersAreFoundInAnyCase)
{
    for (const GpodShuffleModel model : {GpodShuffleModel::FirstGeneration, GpodShuffleModel::ThirdGeneration}) {
        Shuffle shuffle(model);
        // Where "/iPod_Control/Music/../../../outside.mp3" leads from the root: beside it.
        const QString outside = QDir::cleanPath(shuffle.root + kPaths[kClimbingSong]);
        ASSERT_FALSE(outside.startsWith(shuffle.root));
        test::writeFile(outside, "not the iPod's");
        const QString lowerCase = shuffle.root + QStringLiteral("/iPod_Control/Music/F00/aaaa.mp3");
        test::writeFile(lowerCase, "song");

        const ShuffleDatabase db = readITunesSD(shuffle.sdPath);
        ASSERT_EQ(db.songs.size(), 6u);
        EXPECT_EQ(shuffleSongFile(shuffle.root, db.songs[kClimbingSong]), std::nullopt);
        EXPECT_EQ(shuffleSongFile(shuffle.root, db.songs[0]), lowerCase);
    }
}

// Paths as a damaged or hand-made file may give them: followed only where they stay under the
// root. Each is set into a libgpod-written bdhs file in place of its first song's path.
TEST(ITunesSDPathTest, OnlyPathsThatStayUnderTheRootAreFollowable)
{
    Shuffle shuffle(GpodShuffleModel::ThirdGeneration);
    struct Case {
        QByteArray path;
        bool followable;
    };
    const Case cases[] = {
        {"/iPod_Control/Music/F00/A.mp3", true},
        {"iPod_Control/Music/F00/A.mp3", true},
        {"/iPod_Control/./Music//F00/A.mp3", true},
        {"/iPod_Control/Music/F00/A..mp3", true},
        {"//etc/passwd", false},
        {"/../etc/passwd", false},
        {"/iPod_Control/..", false},
        {"..", false},
        {"", false},
        {"/", false},
        {"/./.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QByteArray bytes = shuffle.bytes;
        const qsizetype path = songAt(bytes, 0) + 24;
        bytes.replace(path, 256, c.path + QByteArray(256 - c.path.size(), '\0'));

        const ShuffleDatabase db = parseITunesSD(bytes, shuffle.sdPath);

        ASSERT_EQ(db.songs.size(), 6u);
        EXPECT_EQ(db.songs[0].path, QString::fromUtf8(c.path));
        EXPECT_EQ(db.songs[0].followable, c.followable);
        EXPECT_EQ(shuffleSongFile(shuffle.root, db.songs[0]).has_value(), c.followable);
    }
}

/// One damage done to a libgpod-written file, and what reading it must give.
struct DamageCase {
    const char* name;
    GpodShuffleModel model;
    std::function<void(QByteArray&)> damage;
    int number;                  // the error's number
    const char* reason;          // part of what the message says after the file's name
    std::vector<int> songsKept;  // the undamaged file's songs that are read, in order
    size_t playlistsKept;        // how many of its playlists are read (the last may be cut short)
};

class ITunesSDDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ITunesSDDamageTest, GivesAnErrorNamingTheFileAndKeepsWhatCameBefore)
{
    const DamageCase& c = GetParam();
    Shuffle shuffle(c.model);
    const ShuffleDatabase whole = parseITunesSD(shuffle.bytes, shuffle.sdPath);
    ASSERT_TRUE(whole.readWhole());
    QByteArray bytes = shuffle.bytes;
    c.damage(bytes);
    test::writeFile(shuffle.sdPath, bytes);

    const ShuffleDatabase db = readITunesSD(shuffle.sdPath);

    EXPECT_FALSE(db.readWhole());
    EXPECT_EQ(db.error.number, c.number);
    const QString opening = kDatabaseUnreadable + QLatin1Char(' ') + shuffle.sdPath + QStringLiteral(": ");
    EXPECT_TRUE(db.error.description.startsWith(opening)) << db.error.description.toStdString();
    EXPECT_TRUE(db.error.description.contains(QLatin1String(c.reason))) << db.error.description.toStdString();
    ASSERT_EQ(db.songs.size(), c.songsKept.size());
    for (size_t i = 0; i < db.songs.size(); ++i) {
        const ShuffleSong& kept = whole.songs[static_cast<size_t>(c.songsKept[i])];
        EXPECT_EQ(db.songs[i].path, kept.path);
        EXPECT_EQ(db.songs[i].fileType, kept.fileType);
    }
    ASSERT_EQ(db.playlists.size(), c.playlistsKept);
    for (size_t i = 0; i < db.playlists.size(); ++i)
        EXPECT_EQ(db.playlists[i].name, whole.playlists[i].name);
}

constexpr qsizetype kEntry = 558;  // the first generations' entry

/// Moves the bdhs file's song list to its end, announcing `count` songs: the offsets of its six
/// songs, then `extra` more of the first song's.
void songListAtTheEnd(QByteArray& b, quint32 count, int extra)
{
    const qsizetype list = songListAt(b);
    QByteArray moved = b.mid(list, 20 + 4 * 6);
    for (int i = 0; i < extra; ++i)
        moved += b.mid(list + 20, 4);
    setLe32(moved, 8, count);
    setLe32(b, 36, static_cast<quint32>(b.size()));
    b += moved;
}

const std::vector<int> kAll = {0, 1, 2, 3, 4, 5};

const DamageCase kDamageCases[] = {
    {"FixedCutInsideTheThirdSong",
     GpodShuffleModel::FirstGeneration,
     [](QByteArray& b) { b.truncate(18 + 2 * kEntry + 100); },
     ErrorNumber::InputPastEndOfFile,
     "ends before the end of song 3 of the 6 it announces",
     {0, 1},
     0},
    {"FixedCountBeyondTheEntries", GpodShuffleModel::FirstGeneration, [](QByteArray& b) { setBe24(b, 0, 1000); },
     ErrorNumber::InputPastEndOfFile, "ends before the end of song 7 of the 1000 it announces", kAll, 0},
    {"FixedCutInsideTheHeader",
     GpodShuffleModel::FirstGeneration,
     [](QByteArray& b) { b.truncate(10); },
     ErrorNumber::InputPastEndOfFile,
     "holds 10 bytes, too few for its header",
     {},
     0},
    {"FixedOtherBytes",
     GpodShuffleModel::FirstGeneration,
     [](QByteArray& b) { b = QByteArray("GARB") + test::randomBytes(b.size() - 4, 7); },
     ErrorNumber::TypeMismatch,
     "does not begin with a shuffle's database header",
     {},
     0},
    {"FixedEntryOfAnotherLength",
     GpodShuffleModel::FirstGeneration,
     [](QByteArray& b) { setBe24(b, 18 + kEntry, 0); },
     ErrorNumber::TypeMismatch,
     "song 2 gives its entry's length as 0, not 558",
     {0},
     0},
    {"BdhsCutInsideTheHeader",
     GpodShuffleModel::ThirdGeneration,
     [](QByteArray& b) { b.truncate(40); },
     ErrorNumber::InputPastEndOfFile,
     "holds 40 bytes, too few for its header",
     {},
     0},
    {"BdhsHeaderTooShortForItsFields",
     GpodShuffleModel::ThirdGeneration,
     [](QByteArray& b) { setLe32(b, 8, 12); },
     ErrorNumber::TypeMismatch,
     "gives its header's length as 12, too short for one",
     {},
     0},
    {"BdhsSongListBeyondTheEnd",
     GpodShuffleModel::FourthGeneration,
     [](QByteArray& b) { setLe32(b, 36, static_cast<quint32>(b.size()) + 100); },
     ErrorNumber::InputPastEndOfFile,
     "ends before the end of its song list",
     {},
     0},
    {"BdhsSongListOfOtherBytes",
     GpodShuffleModel::FourthGeneration,
     [](QByteArray& b) { setLe32(b, 36, 0); },
     ErrorNumber::TypeMismatch,
     "holds no song list (hths) at offset 0, where its song list should begin",
     {},
     0},
    {"BdhsCutInsideTheFourthSong",
     GpodShuffleModel::ThirdGeneration,
     [](QByteArray& b) { b.truncate(songAt(b, 3) + 100); },
     ErrorNumber::InputPastEndOfFile,
     "ends before the end of song 4, which begins at offset",
     {0, 1, 2},
     0},
    {"BdhsSongCountBeyondTheList", GpodShuffleModel::ThirdGeneration,
     [](QByteArray& b) { setLe32(b, songListAt(b) + 8, 1000); }, ErrorNumber::InputPastEndOfFile,
     "ends before the end of song 7", kAll, 0},
    {"BdhsSongCountBeyondTheFile", GpodShuffleModel::ThirdGeneration,
     [](QByteArray& b) { songListAtTheEnd(b, 1000, 0); }, ErrorNumber::InputPastEndOfFile,
     "ends inside its song list, after 6 of the 1000 songs it announces", kAll, 0},
    {"BdhsSecondSongOfOtherBytes",
     GpodShuffleModel::FourthGeneration,
     [](QByteArray& b) { b.replace(songAt(b, 1), 4, "xxxx"); },
     ErrorNumber::TypeMismatch,
     "holds no song record (rths) at offset",
     {0},
     0},
    {"BdhsSongRecordTooShortForItsPath",
     GpodShuffleModel::FourthGeneration,
     [](QByteArray& b) { setLe32(b, songAt(b, 0) + 4, 100); },
     ErrorNumber::TypeMismatch,
     "gives its record's length as 100, too short for its path",
     {},
     0},
    {"BdhsCutInsideTheThirdPlaylist", GpodShuffleModel::ThirdGeneration,
     [](QByteArray& b) { b.truncate(playlistAt(b, 2) + 20); }, ErrorNumber::InputPastEndOfFile,
     "ends before the end of playlist 3, which begins at offset", kAll, 1},
    {"BdhsPlaylistListOfOtherBytes", GpodShuffleModel::ThirdGeneration,
     [](QByteArray& b) { b.replace(playlistListAt(b), 4, "zzzz"); }, ErrorNumber::TypeMismatch,
     "holds no playlist list (hphs) at offset", kAll, 0},
    {"BdhsPlaylistCountBeyondItsHeader", GpodShuffleModel::ThirdGeneration,
     [](QByteArray& b) { setLe16(b, playlistListAt(b) + 8, 200); }, ErrorNumber::TypeMismatch,
     "too few for the 200 playlists it announces", kAll, 0},
    {"BdhsPlaylistEntriesBeyondTheFile", GpodShuffleModel::FourthGeneration,
     [](QByteArray& b) { setLe32(b, playlistAt(b, 4) + 8, 1000000); }, ErrorNumber::InputPastEndOfFile,
     "ends inside playlist 5, after 3 of the 1000000 songs it announces", kAll, 4},
};

INSTANTIATE_TEST_SUITE_P(Cases, ITunesSDDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& param) {
                             return std::string(param.param.name);
                         });

// Offsets that name one record over and over. The records of a real file never overlap, so no
// more songs or playlist entries are read than the file has room for: the read ends there with an
// error rather than filling the memory (a 32 MiB file of such offsets would otherwise give
// millions of songs, and 65 535 playlists of millions of entries each).
TEST(ITunesSDBoundsTest, RecordsNamedOverAndOverAreReadNoMoreOftenThanTheFileHasRoomFor)
{
    Shuffle shuffle(GpodShuffleModel::ThirdGeneration);
    {
        QByteArray bytes = shuffle.bytes;
        songListAtTheEnd(bytes, 100000, 100000 - 6);
        const ShuffleDatabase db = parseITunesSD(bytes, shuffle.sdPath);
        EXPECT_EQ(db.error.number, ErrorNumber::InputPastEndOfFile);
        EXPECT_TRUE(db.error.description.contains(
            QStringLiteral("announces 100000 songs, more than its %1 bytes could hold").arg(bytes.size())))
            << db.error.description.toStdString();
        // Each song takes at least its offset and a record's 280 bytes up to the end of its path.
        EXPECT_LE(db.songs.size(), static_cast<size_t>(bytes.size() / 284));
        ASSERT_GT(db.songs.size(), 6u);
        EXPECT_EQ(db.songs.back().path, db.songs[0].path);
    }
    {
        QByteArray bytes = shuffle.bytes;
        constexpr int kLists = 60000;
        QByteArray list("hphs");
        list += QByteArray(16, '\0');
        setLe32(list, 4, 20 + 4 * kLists);
        setLe16(list, 8, kLists);
        for (int i = 0; i < kLists; ++i) {
            list += QByteArray(4, '\0');
            setLe32(list, list.size() - 4, static_cast<quint32>(playlistAt(bytes, 1)));  // "Road", 3 songs
        }
        setLe32(bytes, 40, static_cast<quint32>(bytes.size()));
        bytes += list;
        const ShuffleDatabase db = parseITunesSD(bytes, shuffle.sdPath);
        EXPECT_EQ(db.error.number, ErrorNumber::InputPastEndOfFile);
        EXPECT_TRUE(db.error.description.contains(QStringLiteral("more playlist entries than")))
            << db.error.description.toStdString();
        size_t entries = 0;
        for (const ShufflePlaylist& p : db.playlists)
            entries += p.songs.size();
        EXPECT_LE(entries, static_cast<size_t>(bytes.size() / 4));
        EXPECT_GT(db.playlists.size(), 1u);
        EXPECT_LT(db.playlists.size(), static_cast<size_t>(kLists));
    }
}

// What lies in the file's place, rather than what the file holds: the error names the file
// and says why, and nothing waits on a FIFO.
TEST(ITunesSDFileTest, WhatLiesInTheFilesPlaceGivesAnErrorNamingIt)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        int number;
        QString reason;
    };
    const Case cases[] = {
        {"missing", [](const QString&) {}, ErrorNumber::FileNotFound, QStringLiteral("No such file or directory")},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, ErrorNumber::PermissionDenied,
         QStringLiteral("Is a directory")},
        {"fifo", [](const QString& p) { test::makeFifo(p); }, ErrorNumber::PathFileAccessError, kNotARegularFile},
        {"too large",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(kLargestShuffleDatabase + 1));  // sparse: no 32 MiB written
         },
         ErrorNumber::TypeMismatch,
         QStringLiteral("holds %1 bytes, more than a shuffle's song list could").arg(kLargestShuffleDatabase + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/iPod_Control/iTunes/iTunesSD");
        ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/iPod_Control/iTunes")));
        c.make(path);

        ShuffleDatabase db;
        test::runWithoutHanging([&] { db = readITunesSD(path); }, {path});

        EXPECT_EQ(db.error.number, c.number);
        EXPECT_EQ(db.error.description,
                  kDatabaseUnreadable + QLatin1Char(' ') + path + QStringLiteral(": ") + c.reason);
        EXPECT_EQ(db.layout, ShuffleLayout::None);
        EXPECT_TRUE(db.songs.empty());
    }
}

TEST(ITunesSDFileTest, AnEmptyFileListsNoSongsAndIsNoError)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/iTunesSD");
    test::writeFile(path, QByteArray());
    const ShuffleDatabase db = readITunesSD(path);
    EXPECT_TRUE(db.readWhole());
    EXPECT_EQ(db.layout, ShuffleLayout::None);
    EXPECT_TRUE(db.songs.empty());
}

}  // namespace
}  // namespace quillet
