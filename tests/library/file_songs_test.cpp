// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/file_songs.h"

#include "library/device_identity.h"
#include "library/file_song_cache.h"
#include "library/media_file_scan.h"
#include "support/file_access_override.h"
#include "support/file_helpers.h"
#include "support/media_files.h"
#include "support/qt_printers.h"
#include "support/scoped_mount.h"
#include "support/special_files.h"
#include "support/video_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <id3v2tag.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <popularimeterframe.h>
#include <textidentificationframe.h>
#include <unknownframe.h>

#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {
namespace {

// Builds small iPod folders from generated audio and video files and checks what readFileSongs
// makes of them: which files it takes, what it reads from their tags, in what order and on which
// thread it reports, and when it answers from its cache. Each test has its own iPod and its own
// cache folder, which the code under test finds through XDG_CACHE_HOME. The cache tests retitle a
// file while keeping its size and time, so that the title in the result tells whether it came from
// the cache or from the file. Songs are named by their path relative to the iPod's root, while the
// files are written through absolute paths.
constexpr const char* kMusic = "iPod_Control/Music/";

/// An iPod folder and a cache folder (XDG_CACHE_HOME) of the test's own.
class FileSongsTest : public ::testing::Test {
  protected:
    // The old value of the variable is saved before it is replaced, since it belongs to the whole
    // process and would otherwise leak into later tests.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedCache = qgetenv("XDG_CACHE_HOME");
        // qgetenv gives an empty array both for an unset variable and for an empty one; this flag
        // tells TearDown which of the two to restore.
        m_hadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        ASSERT_TRUE(QDir().mkpath(cacheHome()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome()));
        ASSERT_TRUE(QDir().mkpath(root()));
    }
    void TearDown() override
    {
        if (m_hadCache)
            qputenv("XDG_CACHE_HOME", m_savedCache);
        else
            qunsetenv("XDG_CACHE_HOME");
    }

    QString root() const { return m_dir.path() + QStringLiteral("/ipod"); }
    QString cacheHome() const { return m_dir.path() + QStringLiteral("/cache"); }
    // Gives the absolute path, for writing: "F00/a.mp3" becomes the root followed by
    // "/iPod_Control/Music/F00/a.mp3". To find a song in a result use kMusic plus the relative
    // name instead, as FileSong::Path leaves out the root.
    QString music(const QString& relative) const
    {
        return root() + QLatin1Char('/') + QLatin1String(kMusic) + relative;
    }

    // Keeps the order of the result, so comparing the list checks the order of the songs as well
    // as their number.
    static QStringList paths(const FileSongsResult& result)
    {
        QStringList list;
        for (const FileSong& song : result.Songs)
            list << song.Path;
        return list;
    }
    static QStringList titles(const FileSongsResult& result)
    {
        QStringList list;
        for (const FileSong& song : result.Songs)
            list << song.Title;
        return list;
    }
    // The pointer leads into result.Songs and is valid only as long as that result lives
    // unchanged. It is null when no song has the path, so callers assert on it before they use it.
    static const FileSong* songAt(const FileSongsResult& result, const QString& path)
    {
        for (const FileSong& song : result.Songs)
            if (song.Path == path)
                return &song;
        return nullptr;
    }

    QTemporaryDir m_dir;
    QByteArray m_savedCache;
    bool m_hadCache = false;
};

// ---- What each format's tags give --------------------------------------------------------

struct TagCase {
    // The rows fill these fields by position, so a new field has to go at the end or be added to
    // every row. An empty optional means that the tags hold no such value, which is not the same
    // as zero or false.
    const char* file;
    QStringList metadata;
    QString title, artist, album, albumArtist, genre, composer;
    std::optional<qint32> year, track, trackCount, disc, discCount;
    std::optional<bool> compilation;
    bool timed = true;  // TagLib finds the length (it does not read raw AAC's)
};

TEST_F(FileSongsTest, ReadsEachFormatsTags)
{
    // Track and disc carry number and count in one text: "3/12" must come back as track 3 of 12,
    // "1/2" as disc 1 of 2. Of the date only the year 2004 is expected. The umlauts show that text
    // outside ASCII survives.
    const QStringList full{"title=Überschrift", "artist=Ärzte",  "album=Gold",      "album_artist=Various",
                           "genre=Rock",        "composer=Bach", "date=2004-05-01", "track=3/12",
                           "disc=1/2",          "compilation=1"};
    const QString t = QStringLiteral("Überschrift"), a = QStringLiteral("Ärzte"), g = QStringLiteral("Gold");
    const TagCase cases[] = {
        {"F00/a.mp3", full, t, a, g, "Various", "Rock", "Bach", 2004, 3, 12, 1, 2, true},
        {"F00/b.m4a", full, t, a, g, "Various", "Rock", "Bach", 2004, 3, 12, 1, 2, true},
        {"F01/c.aiff", full, t, a, g, "Various", "Rock", "Bach", 2004, 3, 12, 1, 2, true},
        {"F01/d.aac", full, t, a, g, "Various", "Rock", "Bach", 2004, 3, 12, 1, 2, true, false},
        {"F02/e.mp4", full, t, a, g, "Various", "Rock", "Bach", 2004, 3, 12, 1, 2, true},
        // RIFF INFO holds fewer fields: what it holds is read.
        {"F02/f.wav",
         {"title=Wave", "artist=Someone", "album=Record", "genre=Jazz", "date=1999"},
         "Wave",
         "Someone",
         "Record",
         "",
         "Jazz",
         "",
         1999,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        // A number without a count, a year alone, no compilation flag.
        {"F03/g.mp3",
         {"title=One", "artist=X", "album=Y", "track=7", "disc=2", "date=1987"},
         "One",
         "X",
         "Y",
         "",
         "",
         "",
         1987,
         7,
         std::nullopt,
         2,
         std::nullopt,
         std::nullopt},
        {"F03/h.m4a",
         {"title=Two", "artist=X", "album=Y", "compilation=0", "track=5/9"},
         "Two",
         "X",
         "Y",
         "",
         "",
         "",
         std::nullopt,
         5,
         9,
         std::nullopt,
         std::nullopt,
         false},
    };
    // A failed ASSERT inside a helper returns from the helper only; this wrapper ends the test
    // too, instead of letting it go on without the file.
    for (const TagCase& c : cases)
        ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QLatin1String(c.file)), c.metadata));
    // Reading must leave the iPod untouched. The snapshot is compared again at the end, after all
    // the tags have been read.
    const auto before = test::treeSnapshot(root());

    const FileSongsResult result = readFileSongs(root());
    ASSERT_EQ(result.Songs.size(), std::size(cases));
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.file);
        const FileSong* song = songAt(result, QLatin1String(kMusic) + QLatin1String(c.file));
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(song->Title, c.title);
        EXPECT_EQ(song->Artist, c.artist);
        EXPECT_EQ(song->Album, c.album);
        EXPECT_EQ(song->Details.AlbumArtist.text(), c.albumArtist);
        EXPECT_EQ(song->Details.Genre.text(), c.genre);
        EXPECT_EQ(song->Details.Composer.text(), c.composer);
        EXPECT_EQ(song->Details.Year.toOptional(), c.year);
        // The track number is a plain number in which 0 stands for none, unlike the count and the
        // disc numbers, which are optional.
        EXPECT_EQ(song->TrackNumber, c.track.value_or(0));
        EXPECT_EQ(song->Details.TrackCount.toOptional(), c.trackCount);
        EXPECT_EQ(song->Details.DiscNumber.toOptional(), c.disc);
        EXPECT_EQ(song->Details.DiscCount.toOptional(), c.discCount);
        // "compilation=0" in h.m4a must give false, while the files without the tag must give no
        // value at all.
        EXPECT_EQ(song->Details.Compilation, c.compilation);
        EXPECT_EQ(song->Kind, 1);
        EXPECT_EQ(song->FileSize, QFileInfo(music(QLatin1String(c.file))).size());
        // One second of tone, give or take the encoders' padding.
        ASSERT_EQ(song->Details.DurationMs.has_value(), c.timed);
        // Raw AAC has no length to compare, and the optional must not be dereferenced when it is
        // empty.
        if (!c.timed)
            continue;
        EXPECT_GE(*song->Details.DurationMs, 900);
        EXPECT_LE(*song->Details.DurationMs, 1200);
    }
    EXPECT_EQ(test::treeSnapshot(root()), before);
}

// Three files are given ratings and counts in the forms their formats use, and a fourth has
// neither. Ratings come out as stars from 1 to 5, whatever scale the file stores them in.
TEST_F(FileSongsTest, ReadsRatingsAndPlayCountsWhereTheFileKeepsThem)
{
    const QString popm = music(QStringLiteral("F00/popm.mp3"));
    const QString pcnt = music(QStringLiteral("F00/pcnt.mp3"));
    const QString mp4 = music(QStringLiteral("F00/rated.m4a"));
    const QString plain = music(QStringLiteral("F00/plain.mp3"));
    for (const QString& path : {popm, pcnt, mp4, plain})
        ASSERT_NO_FATAL_FAILURE(test::writeTone(path, {QStringLiteral("title=t")}));
    {
        TagLib::MPEG::File file(QFile::encodeName(popm).constData());
        // The tag takes ownership of a frame passed to addFrame and deletes it, so the frames made
        // with new here are not deleted by the test.
        auto* frame = new TagLib::ID3v2::PopularimeterFrame();
        frame->setEmail("someone@example.org");
        // On the popularimeter's scale of 0 to 255 this stands for four stars; the 255 in the next
        // file stands for five.
        frame->setRating(196);
        frame->setCounter(7);
        file.ID3v2Tag(true)->addFrame(frame);
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2));
    }
    {
        TagLib::MPEG::File file(QFile::encodeName(pcnt).constData());
        // This file holds two counts that disagree, 3 here and 300 in the PCNT frame below, so the
        // result shows which one wins.
        auto* rating = new TagLib::ID3v2::PopularimeterFrame();
        rating->setRating(255);
        rating->setCounter(3);
        file.ID3v2Tag(true)->addFrame(rating);
        // TagLib has no class for the play counter; its frame is made from its bytes.
        const TagLib::ByteVector counter("PCNT\x00\x00\x00\x04\x00\x00\x00\x00\x01\x2c", 14);
        // The length of 14 is passed with the bytes because the literal contains NULs and would
        // otherwise end at the first. They are the four letters, a four-byte size, two flag bytes
        // and a four-byte count: 0x0000012C is 300.
        file.ID3v2Tag(true)->addFrame(new TagLib::ID3v2::UnknownFrame(counter));
        // iTunes's own compilation frame (ffmpeg writes a TXXX frame of that name instead).
        auto* compilation = new TagLib::ID3v2::TextIdentificationFrame("TCMP", TagLib::String::UTF8);
        compilation->setText("1");
        file.ID3v2Tag(true)->addFrame(compilation);
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2));
    }
    {
        TagLib::MP4::File file(QFile::encodeName(mp4).constData());
        // The MP4 rating is a text on a scale of 0 to 100 with 20 to a star, so 60 must come out
        // as 3.
        file.tag()->setItem("rate", TagLib::StringList(TagLib::String("60")));
        file.tag()->setItem("----:com.apple.iTunes:PLAY_COUNTER", TagLib::StringList(TagLib::String("42")));
        ASSERT_TRUE(file.save());
    }

    const FileSongsResult result = readFileSongs(root());
    ASSERT_EQ(result.Songs.size(), 4u);
    const FileSong* a = songAt(result, QStringLiteral("iPod_Control/Music/F00/popm.mp3"));
    const FileSong* b = songAt(result, QStringLiteral("iPod_Control/Music/F00/pcnt.mp3"));
    const FileSong* c = songAt(result, QStringLiteral("iPod_Control/Music/F00/rated.m4a"));
    const FileSong* d = songAt(result, QStringLiteral("iPod_Control/Music/F00/plain.mp3"));
    // All four must be found before any is dereferenced below.
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->Details.Rating, 4);
    EXPECT_EQ(a->Details.PlayCount, 7u);
    EXPECT_EQ(b->Details.Rating, 5);
    EXPECT_EQ(b->Details.PlayCount, 300u);  // the counter, not the popularimeter's 3
    EXPECT_EQ(b->Details.Compilation, true);
    EXPECT_EQ(c->Details.Rating, 3);
    EXPECT_EQ(c->Details.PlayCount, 42u);
    // A file without a rating or a count must give no value, not zero, so that "not rated" stays
    // apart from a rating.
    EXPECT_FALSE(d->Details.Rating.has_value());
    EXPECT_FALSE(d->Details.PlayCount.has_value());
}

// An empty title is replaced by the file's name without its extension, an empty artist or album by
// kUnknown. Each field falls back on its own: t.wav keeps its title though its artist and album
// are unknown.
TEST_F(FileSongsTest, EmptyNamesFallBackToUnknownAndTheFileName)
{
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/no tags.mp3"))));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/only.title.m4a")), {"artist=Someone"}));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/t.wav")), {"title=Named"}));
    // Bytes that no reader makes out are still a song, named by its file.
    test::writeFile(music(QStringLiteral("F01/noise.mp3")), test::randomBytes(5000, 7));

    const FileSongsResult result = readFileSongs(root());
    struct Expected {
        const char* path;
        const char* title;
        QString artist, album;
    };
    // Only the last extension is cut off, so "only.title.m4a" gives "only.title". The rows stand
    // in the byte order of their paths, because the loop below compares them with the songs by
    // index.
    const Expected expected[] = {
        {"iPod_Control/Music/F00/no tags.mp3", "no tags", kUnknown, kUnknown},
        {"iPod_Control/Music/F00/only.title.m4a", "only.title", "Someone", kUnknown},
        {"iPod_Control/Music/F00/t.wav", "Named", kUnknown, kUnknown},
        {"iPod_Control/Music/F01/noise.mp3", "noise", kUnknown, kUnknown},
    };
    ASSERT_EQ(result.Songs.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(result.Songs[i].Path, QLatin1String(expected[i].path));
        EXPECT_EQ(result.Songs[i].Title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(result.Songs[i].Artist, expected[i].artist);
        EXPECT_EQ(result.Songs[i].Album, expected[i].album);
    }
    // A file whose bytes make no sense was still read; only one that cannot be opened or listed
    // counts as unreadable.
    EXPECT_EQ(result.SkippedUnreadable, 0);
}

// ---- Films and songs in the same containers ----------------------------------------------

TEST_F(FileSongsTest, AContainerIsVideoOnlyWhenItHoldsAVideoTrack)
{
    // The same extension stands in both groups: .mp4, .m4v and .mov occur with a video track and
    // without one, so a decision by extension alone would fail. Kind is 2 for video and 1 for
    // audio.
    struct KindCase {
        const char* file;
        bool video;
        test::IndexPlace index;
        qint16 kind;
    };
    // The video files have their index once before and once after the media data, so a reader that
    // looked only at the start of the file would miss some. For the audio rows the place is not
    // used.
    const KindCase cases[] = {
        {"F00/film.m4v", true, test::IndexPlace::Last, 2},  {"F00/film-streamed.m4v", true, test::IndexPlace::First, 2},
        {"F00/clip.mp4", true, test::IndexPlace::Last, 2},  {"F00/clip.mov", true, test::IndexPlace::First, 2},
        {"F01/song.mp4", false, test::IndexPlace::Last, 1}, {"F01/song.m4v", false, test::IndexPlace::Last, 1},
        {"F01/song.mov", false, test::IndexPlace::Last, 1}, {"F01/song.m4a", false, test::IndexPlace::Last, 1},
        {"F01/book.m4b", false, test::IndexPlace::Last, 1},
    };
    for (const KindCase& c : cases) {
        const QString path = music(QLatin1String(c.file));
        if (c.video)
            ASSERT_NO_FATAL_FAILURE(test::writeVideo(path, {QStringLiteral("title=T")}, c.index));
        else
            ASSERT_NO_FATAL_FAILURE(test::writeTone(path, {QStringLiteral("title=T")}));
    }
    const FileSongsResult result = readFileSongs(root());
    ASSERT_EQ(result.Songs.size(), std::size(cases));
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.file);
        const FileSong* song = songAt(result, QLatin1String(kMusic) + QLatin1String(c.file));
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(song->Kind, c.kind);
        // ffmpeg writes a .mov's title in QuickTime's own udta texts, which TagLib does not read.
        if (!QByteArray(c.file).endsWith(".mov")) {
            EXPECT_EQ(song->Title, QStringLiteral("T"));
        }
    }
}

// The video check must get through broken box structures without crashing or looping, and must
// settle on audio when it finds no video track. The film is made outside the iPod, so only the
// damaged copies are counted.
TEST_F(FileSongsTest, ADamagedFilmIsReadWithoutFaultAsAudio)
{
    const QString film = m_dir.path() + QStringLiteral("/film.m4v");
    ASSERT_NO_FATAL_FAILURE(test::writeVideo(film, {}, test::IndexPlace::First));
    const QByteArray bytes = test::readFile(film);
    // Cut inside the index, and boxes whose sizes run past their end or are zero.
    QByteArray oversized = bytes;
    oversized[3] = '\x7f';  // the first box claims far more than the file holds
    // Keeps just the first box's eight-byte header, four bytes of size and four of type. A loop
    // that steps forward by the box size would stand still on a size of zero.
    QByteArray zeroSized = bytes.left(8);
    zeroSized[0] = zeroSized[1] = zeroSized[2] = zeroSized[3] = 0;
    const std::pair<const char*, QByteArray> damaged[] = {
        {"F00/cut.m4v", bytes.left(bytes.size() / 8)},
        {"F00/oversized.m4v", oversized},
        {"F00/zero.m4v", zeroSized + QByteArray(64, 'x')},
        {"F00/empty.m4v", QByteArray()},
    };
    for (const auto& [name, content] : damaged)
        test::writeFile(music(QLatin1String(name)), content);
    // Even the empty file is kept as a song: damage changes the kind that is reported, not the
    // number of songs.
    const FileSongsResult result = readFileSongs(root());
    ASSERT_EQ(result.Songs.size(), std::size(damaged));
    for (const FileSong& song : result.Songs)
        EXPECT_EQ(song.Kind, 1) << song.Path.toStdString();
}

// ---- Which files ---------------------------------------------------------------------------

TEST_F(FileSongsTest, FindsMediaFilesByExtensionAndFoldersInAnyLetterCase)
{
    const QString song = m_dir.path() + QStringLiteral("/song.mp3");
    ASSERT_NO_FATAL_FAILURE(test::writeTone(song));
    const QByteArray bytes = test::readFile(song);
    // Each file holds the same MP3 bytes, whatever its name, so being taken depends on the name
    // and the folder alone. F123 shows that a music folder may have more than two digits.
    const char* const taken[] = {
        "IPOD_CONTROL/MUSIC/f01/UPPER.MP3", "IPOD_CONTROL/MUSIC/f01/mixed.M4a", "IPOD_CONTROL/MUSIC/f01/x.WaV",
        "IPOD_CONTROL/MUSIC/f01/y.Aif",     "IPOD_CONTROL/MUSIC/f01/z.AIFF",    "IPOD_CONTROL/MUSIC/f01/v.MOV",
        "IPOD_CONTROL/MUSIC/f01/w.M4P",     "IPOD_CONTROL/MUSIC/f01/u.AAC",     "IPOD_CONTROL/MUSIC/F123/a.m4v",
    };
    // Each path fails in one respect: another extension, no dot before "mp3", a further suffix, a
    // folder that is not F and digits, a file directly in Music, or a place outside
    // iPod_Control/Music.
    const char* const passed[] = {
        "IPOD_CONTROL/MUSIC/f01/notes.txt",  "IPOD_CONTROL/MUSIC/f01/mp3",
        "IPOD_CONTROL/MUSIC/f01/a.mp3.part", "IPOD_CONTROL/MUSIC/Other/a.mp3",
        "IPOD_CONTROL/MUSIC/loose.mp3",      "IPOD_CONTROL/MUSIC/Fx1/a.mp3",
        "IPOD_CONTROL/Other/F00/a.mp3",      "Music/F00/a.mp3",
    };
    for (const char* path : taken)
        test::writeFile(root() + QLatin1Char('/') + QLatin1String(path), bytes);
    for (const char* path : passed)
        test::writeFile(root() + QLatin1Char('/') + QLatin1String(path), bytes);

    const FileSongsResult result = readFileSongs(root());
    QStringList expected;
    for (const char* path : taken)
        expected << QLatin1String(path);
    // readFileSongs sorts its songs by path, and the list above is not in that order.
    expected.sort();  // ASCII names: byte order
    EXPECT_EQ(paths(result), expected);
    // The quick detection must find the folders in any letter case as well, or it would pass over
    // an iPod that readFileSongs can read.
    EXPECT_TRUE(hasMediaFile(root()));
}

// The F folder itself is depth 0: at0.mp3 lies in F00, at1.mp3 in F00/d1, and so on. The loop goes
// two folders past the limit, so the test also sees files that must be left out.
TEST_F(FileSongsTest, TakesFilesUpToEightFoldersBelowAnFFolder)
{
    const QString song = m_dir.path() + QStringLiteral("/song.mp3");
    ASSERT_NO_FATAL_FAILURE(test::writeTone(song));
    const QByteArray bytes = test::readFile(song);
    QString folder = QStringLiteral("F00");
    QStringList expected;
    for (int depth = 0; depth <= kMaxMusicFolderDepth + 2; ++depth) {
        const QString path = folder + QStringLiteral("/at%1.mp3").arg(depth);
        test::writeFile(music(path), bytes);
        if (depth <= kMaxMusicFolderDepth)
            expected << QLatin1String(kMusic) + path;
        folder += QStringLiteral("/d%1").arg(depth + 1);
    }
    expected.sort();
    const FileSongsResult result = readFileSongs(root());
    EXPECT_EQ(paths(result), expected);
    // One file for each depth from 0 to the limit, which makes one more than the limit itself.
    EXPECT_EQ(result.Songs.size(), static_cast<size_t>(kMaxMusicFolderDepth + 1));

    // A file only below the limit is no media file for the detection either.
    QDir(root()).removeRecursively();
    // Nine folders below F00, one more than allowed. The second file, eight folders below, lies
    // just within the limit, so the pair pins the limit from both sides.
    test::writeFile(music(QStringLiteral("F00/1/2/3/4/5/6/7/8/9/deep.mp3")), bytes);
    EXPECT_FALSE(hasMediaFile(root()));
    test::writeFile(music(QStringLiteral("F00/1/2/3/4/5/6/7/8/deep.mp3")), bytes);
    EXPECT_TRUE(hasMediaFile(root()));
}

// A link is skipped whether it stands for a file, for an F folder or for a folder further down.
// Following one could bring in songs from outside the iPod, or go round in circles.
TEST_F(FileSongsTest, LinksAreCountedAndNeverFollowed)
{
    const QString outside = m_dir.path() + QStringLiteral("/outside");
    ASSERT_NO_FATAL_FAILURE(test::writeTone(outside + QStringLiteral("/away.mp3"), {"title=Away"}));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/home.mp3")), {"title=Home"}));
    // The lambda makes the parent folder first, because symlink does not. The link itself must not
    // exist yet, or symlink fails.
    const auto link = [](const QString& target, const QString& at) {
        QDir().mkpath(QFileInfo(at).absolutePath());
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
    };
    ASSERT_NO_FATAL_FAILURE(link(outside + QStringLiteral("/away.mp3"), music(QStringLiteral("F00/link.mp3"))));
    ASSERT_NO_FATAL_FAILURE(link(outside, music(QStringLiteral("F01"))));
    ASSERT_NO_FATAL_FAILURE(link(outside, music(QStringLiteral("F00/sub"))));

    const FileSongsResult result = readFileSongs(root());
    EXPECT_EQ(titles(result), QStringList{QStringLiteral("Home")});
    // One for each link, however many files lie behind it: the two links to the folder count once
    // each, and its song is neither read nor counted.
    EXPECT_EQ(result.SkippedLinks, 3);

    // An iPod whose Music folder is itself a link elsewhere has no media files of its own.
    QDir(root()).removeRecursively();
    // The link may be made before its target, as symlink does not check that the target exists.
    // The song behind it is added afterwards, so there is something to find if the link were
    // followed.
    ASSERT_NO_FATAL_FAILURE(
        link(m_dir.path() + QStringLiteral("/elsewhere"), root() + QStringLiteral("/iPod_Control/Music")));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(m_dir.path() + QStringLiteral("/elsewhere/F00/a.mp3")));
    EXPECT_FALSE(hasMediaFile(root()));
    const FileSongsResult linked = readFileSongs(root());
    EXPECT_TRUE(linked.Songs.empty());
    EXPECT_EQ(linked.SkippedLinks, 1);
}

// Opening a FIFO for reading normally waits until someone opens it for writing, so a scan that
// treated b.mp3 as a plain file would never come back. Its type has to be checked without waiting.
TEST_F(FileSongsTest, AFifoIsCountedWithoutWaitingOnIt)
{
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/a.mp3")), {"title=A"}));
    const QString fifo = music(QStringLiteral("F00/b.mp3"));
    ASSERT_NO_FATAL_FAILURE(test::makeFifo(fifo));
    FileSongsResult result;
    // The result is declared outside and filled by reference, since the reading runs inside the
    // helper's callable. The helper is given the FIFO's path as well.
    test::runWithoutHanging([&] { result = readFileSongs(root()); }, {fifo});
    EXPECT_EQ(titles(result), QStringList{QStringLiteral("A")});
    EXPECT_EQ(result.SkippedSpecial, 1);
}

TEST_F(FileSongsTest, AnUnreadableFileIsCountedAndTheOthersRead)
{
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/a.mp3")), {"title=A"}));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/b.mp3")), {"title=B"}));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F01/c.mp3")), {"title=C"}));
    ASSERT_EQ(::chmod(QFile::encodeName(music(QStringLiteral("F00/b.mp3"))).constData(), 0), 0);
    // A folder with mode 0 cannot be listed, so c.mp3 inside it stays unseen. The mode is set back
    // at the end so that the temporary directory can be emptied.
    ASSERT_EQ(::chmod(QFile::encodeName(music(QStringLiteral("F01"))).constData(), 0), 0);
    FileSongsResult result;
    {
        // A test run as root would pass over the file modes. The override is given up only within
        // this block, so the clean-up after it has its usual rights again.
        test::ScopedNoFileOverride asAnyUser;
        if (!asAnyUser.ok())
            GTEST_SKIP() << "the capabilities of this thread cannot be changed";
        result = readFileSongs(root());
    }
    EXPECT_EQ(titles(result), QStringList{QStringLiteral("A")});
    EXPECT_EQ(result.SkippedUnreadable, 2);  // the file, and the folder that cannot be listed
    ::chmod(QFile::encodeName(music(QStringLiteral("F01"))).constData(), 0755);
}

// ---- Order, threads, progress and stop -----------------------------------------------------

TEST_F(FileSongsTest, SongsComeInTheByteOrderOfTheirPathsWhateverTheThreads)
{
    const QString song = m_dir.path() + QStringLiteral("/song.mp3");
    ASSERT_NO_FATAL_FAILURE(test::writeTone(song));
    const QByteArray bytes = test::readFile(song);
    // Made in an order of their own; upper case sorts before lower, "é" after every ASCII letter.
    const QStringList made{"F10/b.mp3",   "F02/Z.mp3", "F02/a.mp3", "F02/é.mp3", "F02/B.mp3",
                           "F01/x/y.mp3", "F01/x.mp3", "F01/w.mp3", "f00/q.mp3"};
    for (const QString& path : made)
        test::writeFile(music(path), bytes);
    // "." sorts before "/", which puts F01/x.mp3 ahead of F01/x/y.mp3. The folder f00 comes last
    // because a small "f" sorts after a capital "F", whatever digits follow.
    const QStringList expected{
        "iPod_Control/Music/F01/w.mp3", "iPod_Control/Music/F01/x.mp3", "iPod_Control/Music/F01/x/y.mp3",
        "iPod_Control/Music/F02/B.mp3", "iPod_Control/Music/F02/Z.mp3", "iPod_Control/Music/F02/a.mp3",
        "iPod_Control/Music/F02/é.mp3", "iPod_Control/Music/F10/b.mp3", "iPod_Control/Music/f00/q.mp3"};
    // One thread, a few, and more threads than there are files; with 16 threads for nine files
    // some may find nothing to do.
    for (const int threads : {1, 3, 16}) {
        SCOPED_TRACE(threads);
        FileSongsOptions options;
        options.threads = threads;
        // With the cache on, the second and third rounds would be answered from the first one's
        // and would not read tags on several threads at all.
        options.useCache = false;
        const FileSongsResult result = readFileSongs(root(), options);
        EXPECT_EQ(paths(result), expected);
        EXPECT_EQ(result.TagsRead, made.size());
    }
}

TEST_F(FileSongsTest, ProgressIsToldOnTheCallersThreadUpToEveryFile)
{
    const QString song = m_dir.path() + QStringLiteral("/song.m4a");
    ASSERT_NO_FATAL_FAILURE(test::writeTone(song));
    const QByteArray bytes = test::readFile(song);
    constexpr int kFiles = 40;
    for (int i = 0; i < kFiles; ++i)
        test::writeFile(music(QStringLiteral("F%1/s%2.m4a").arg(i % 4).arg(i)), bytes);
    // The order of the rounds matters: the first reads the tags and fills the cache, the second
    // must be answered from it. Progress has to keep the same rules in both.
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached);
        std::vector<std::pair<qint64, qint64>> calls;
        bool elsewhere = false;
        FileSongsOptions options;
        options.threads = 4;
        const std::thread::id caller = std::this_thread::get_id();
        options.progress = [&](qint64 read, qint64 found) {
            // Once set the flag stays set, so a single call from another thread is enough to fail.
            // The vector below needs no lock because the calls are expected on this thread alone.
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            calls.emplace_back(read, found);
        };
        const FileSongsResult result = readFileSongs(root(), options);
        ASSERT_EQ(result.Songs.size(), static_cast<size_t>(kFiles));
        EXPECT_EQ(result.FromCache, cached ? kFiles : 0);
        EXPECT_FALSE(elsewhere);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), std::make_pair(qint64(kFiles), qint64(kFiles)));
        // The count must rise with each call, never repeat or fall back. It may jump by more than
        // one, so the number of calls is not checked.
        for (size_t i = 1; i < calls.size(); ++i)
            EXPECT_LT(calls[i - 1].first, calls[i].first);
        // The total is the full 40 from the first call on, so the files have to be found before
        // the first progress is told.
        for (const auto& call : calls)
            EXPECT_EQ(call.second, kFiles);
    }
}

TEST_F(FileSongsTest, AStopEndsTheReadingWithWhatWasRead)
{
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/a.mp3")), {"title=A"}));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/b.mp3")), {"title=B"}));
    // Set before the reading starts, so not a single tag may be read.
    std::atomic<bool> stop{true};
    FileSongsOptions options;
    options.stop = &stop;
    const FileSongsResult stopped = readFileSongs(root(), options);
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_TRUE(stopped.Songs.empty());
    EXPECT_EQ(stopped.TagsRead, 0);

    // Stopped in the middle: whatever is given back is whole, and the next reading is complete.
    stop = false;
    // One thread, and a callback that asks for the stop as soon as the first file is done. Whether
    // the second file is still read is left open, so the loop below checks only what came back.
    options.threads = 1;
    options.progress = [&](qint64 read, qint64) {
        if (read >= 1)
            stop = true;
    };
    const FileSongsResult partly = readFileSongs(root(), options);
    for (const FileSong& song : partly.Songs)
        EXPECT_TRUE(song.Title == u"A" || song.Title == u"B");
    stop = false;
    // The callback would set the stop again during the last reading, so it has to go.
    options.progress = nullptr;
    // The reading that was cut short must not leave a cache that hides the songs it did not reach.
    const FileSongsResult whole = readFileSongs(root(), options);
    EXPECT_FALSE(whole.Cancelled);
    EXPECT_EQ(titles(whole), (QStringList{"A", "B"}));
}

// ---- The cache -----------------------------------------------------------------------------

/// Sets the modification time of `path`, to the nanosecond.
void setModified(const QString& path, const timespec& when)
{
    // utimensat takes the access time first and the modification time second; both are set to the
    // same value.
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

timespec modifiedOf(const QString& path)
{
    // Zeroed at the start, so a file that cannot be looked up gives time zero.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mtim;
}

/// Gives the MP3 at `path` the title `title` (as long as the one it has, so that its size
/// stays) and puts its size and modification time back as they were.
void retitleKeepingSizeAndTime(const QString& path, const char* title)
{
    const qint64 size = QFileInfo(path).size();
    // Read before the file is opened for writing, because saving the tag renews the time.
    const timespec modified = modifiedOf(path);
    {
        // The block closes the file before its time is put back; a write at closing would
        // otherwise renew it again.
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        file.ID3v2Tag(true)->setTitle(title);
        // StripNone and DoNotDuplicate leave the file's other tags alone: none is removed, and
        // none is filled from another, either of which could change the size.
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4,
                              TagLib::File::DoNotDuplicate));
    }
    // The callers rely on the size being the same. "Later" has five letters like "First", so the
    // tag has no need to grow.
    ASSERT_EQ(QFileInfo(path).size(), size) << "the new title changed the file's size";
    ASSERT_NO_FATAL_FAILURE(setModified(path, modified));
}

TEST_F(FileSongsTest, ASecondReadingOfAnUnchangedIPodReadsNoTags)
{
    const QString a = music(QStringLiteral("F00/a.mp3"));
    const QString b = music(QStringLiteral("F01/b.mp3"));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(a, {"title=First", "artist=One"}));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(b, {"title=Other", "artist=Two"}));
    const FileSongsResult first = readFileSongs(root());
    ASSERT_EQ(titles(first), (QStringList{"First", "Other"}));
    EXPECT_EQ(first.TagsRead, 2);
    // The cache lies in a "quillet" folder below XDG_CACHE_HOME, in a file whose name depends on
    // the device's identity.
    EXPECT_TRUE(
        QFileInfo::exists(FileSongCache::fileName(cacheHome() + QStringLiteral("/quillet"), deviceIdentity(root()))));

    // The file now says "Later" while its size and time are those the cache remembers. If the
    // second reading opened it, the title would show that.
    ASSERT_NO_FATAL_FAILURE(retitleKeepingSizeAndTime(a, "Later"));
    // Taken after the change of title, so that the comparison covers the second reading only.
    const auto before = test::treeSnapshot(root());
    const FileSongsResult second = readFileSongs(root());
    EXPECT_EQ(titles(second), (QStringList{"First", "Other"}));
    EXPECT_EQ(second.FromCache, 2);
    EXPECT_EQ(second.TagsRead, 0);
    EXPECT_EQ(second.Songs[0].Artist, QStringLiteral("One"));
    // The details, too, must come through saving and loading unchanged, not only the names.
    EXPECT_EQ(second.Songs[0].Details.DurationMs, first.Songs[0].Details.DurationMs);
    EXPECT_EQ(test::treeSnapshot(root()), before);
}

TEST_F(FileSongsTest, AFileWhoseSizeOrTimeChangedIsReadAgain)
{
    struct Change {
        const char* what;
        bool keepSize;
        bool keepTime;
    };
    // Each row names what differs from the cached entry. One difference is enough to make the
    // entry stale, so size and time are each tested alone as well as together.
    const Change changes[] = {{"time", true, false}, {"size", false, true}, {"both", false, false}};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        QDir(root()).removeRecursively();
        // Without this the entries saved in the row before would still be there, and the first
        // reading would not start from nothing.
        QDir(cacheHome()).removeRecursively();
        const QString a = music(QStringLiteral("F00/a.mp3"));
        const QString b = music(QStringLiteral("F00/b.mp3"));
        ASSERT_NO_FATAL_FAILURE(test::writeTone(a, {"title=First"}));
        ASSERT_NO_FATAL_FAILURE(test::writeTone(b, {"title=Other"}));
        ASSERT_EQ(titles(readFileSongs(root())), (QStringList{"First", "Other"}));
        const timespec modified = modifiedOf(a);
        // Gives the file a new title with the old size and time; the lines below then change just
        // what the row names. A stale entry that was used would show as "First".
        ASSERT_NO_FATAL_FAILURE(retitleKeepingSizeAndTime(a, "Later"));
        if (!change.keepSize) {
            QFile file(a);
            // Zero bytes at the end add to the size without touching the tag at the start. The
            // block closes the file, so they are written before the time is set.
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(QByteArray(100, '\0'));
        }
        // One nanosecond more has to be enough. The remainder keeps the field in its valid range:
        // 999999999 goes to 0, which is still a different time.
        const timespec later{modified.tv_sec, (modified.tv_nsec + 1) % 1000000000};
        ASSERT_NO_FATAL_FAILURE(setModified(a, change.keepTime ? modified : later));

        const FileSongsResult again = readFileSongs(root());
        EXPECT_EQ(titles(again), (QStringList{"Later", "Other"}));
        // b.mp3 did not change and must still come from the cache: a stale entry costs one
        // reading, not the whole cache.
        EXPECT_EQ(again.FromCache, 1);
        EXPECT_EQ(again.TagsRead, 1);
        // What was read again is remembered in turn.
        EXPECT_EQ(readFileSongs(root()).FromCache, 2);
    }
}

TEST_F(FileSongsTest, ADamagedOrForeignCacheIsIgnoredAndRewritten)
{
    const QString a = music(QStringLiteral("F00/a.mp3"));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(a, {"title=First"}));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/b.mp3")), {"title=Other"}));
    ASSERT_EQ(readFileSongs(root()).TagsRead, 2);
    const QString cacheFile = FileSongCache::fileName(cacheHome() + QStringLiteral("/quillet"), deviceIdentity(root()));
    const QByteArray good = test::readFile(cacheFile);
    // The offsets and cuts below need a file of some length to work on.
    ASSERT_GT(good.size(), 64);
    // With the file renamed the cache's title would still be "First": a damaged cache that was
    // believed shows it.
    ASSERT_NO_FATAL_FAILURE(retitleKeepingSizeAndTime(a, "Later"));

    // One letter of the cached title changed: the file still parses, only its checksum tells.
    const qsizetype title = good.indexOf(QByteArray("F\0i\0r\0s\0t\0", 10));
    // The title is looked up as UTF-16 with the low byte first, ten bytes for five letters; the
    // length is given because of the NULs between them. A result of -1 would be used as an index
    // below.
    ASSERT_GE(title, 0);
    QByteArray flipped = good;
    flipped[title] = 'f';
    QByteArray otherVersion = good;
    otherVersion[16] = static_cast<char>(FileSongCache::kVersion + 1);  // the version follows the magic
    const std::pair<const char*, QByteArray> damages[] = {
        {"a byte changed", flipped},       {"cut in half", good.left(good.size() / 2)},
        {"empty", QByteArray()},           {"noise", test::randomBytes(good.size(), 3)},
        {"another version", otherVersion},
    };
    // Each round writes its damaged bytes over the cache that the round before had repaired, so
    // the rounds do not depend on each other.
    for (const auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        test::writeFile(cacheFile, bytes);
        const FileSongsResult result = readFileSongs(root());
        EXPECT_EQ(titles(result), (QStringList{"Later", "Other"}));
        // Both files are read again, though most of the entries in the flipped cache are still
        // right: a cache is taken whole or not at all.
        EXPECT_EQ(result.TagsRead, 2);
        EXPECT_EQ(readFileSongs(root()).FromCache, 2) << "the cache was not rewritten";
    }

    // Another iPod's cache under this one's name is not this one's.
    const QString otherIdentity = QStringLiteral("guid:0123456789ABCDEF");
    // The saved songs match this iPod's files in path, size and time, so nothing but the identity
    // kept inside the cache can tell that it belongs to another device.
    ASSERT_TRUE(
        FileSongCache::save(cacheHome() + QStringLiteral("/quillet"), otherIdentity, readFileSongs(root()).Songs));
    test::writeFile(cacheFile,
                    test::readFile(FileSongCache::fileName(cacheHome() + QStringLiteral("/quillet"), otherIdentity)));
    EXPECT_EQ(readFileSongs(root()).TagsRead, 2);
}

// The cache only saves time. When it cannot be written, the songs must still come back in full,
// and the next reading has to read the tags again.
TEST_F(FileSongsTest, AnUnwritableCacheFolderIsNoError)
{
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/a.mp3")), {"title=A"}));
    const QString folder = cacheHome() + QStringLiteral("/quillet");
    {
        // A file where the folder should be.
        test::writeFile(folder, "not a folder");
        const FileSongsResult result = readFileSongs(root());
        EXPECT_EQ(titles(result), QStringList{QStringLiteral("A")});
        // Nothing was remembered, so the tag is read once more; a cache hit here would mean that
        // it had been saved somewhere else.
        EXPECT_EQ(readFileSongs(root()).TagsRead, 1);
        // The file has to go before a folder of the same name can be made below.
        QFile::remove(folder);
    }
    {
        // A folder on a read-only mount.
        ASSERT_TRUE(QDir().mkpath(folder));
        // Binds the folder onto itself read-only, which stops writes even by root, where taking
        // away the write permission would not. Mounting takes a privilege, hence the skip.
        test::ScopedMount readOnly = test::ScopedMount::readOnlyBind(folder, folder);
        if (!readOnly.ok())
            GTEST_SKIP() << readOnly.reason().toStdString();
        const FileSongsResult result = readFileSongs(root());
        EXPECT_EQ(titles(result), QStringList{QStringLiteral("A")});
        EXPECT_EQ(readFileSongs(root()).TagsRead, 1);
        // A failed save must not leave a half-written file behind.
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
}

TEST_F(FileSongsTest, TheCacheFollowsTheIPodToAnotherMountPoint)
{
    // The GUID gives the iPod an identity that does not depend on where it is mounted; an identity
    // made from the root's path would change with the move below.
    test::writeFile(root() + QStringLiteral("/iPod_Control/Device/SysInfo"),
                    "ModelNumStr: xA623\nFirewireGuid: 0x000A2700139F0C12\n");
    ASSERT_NO_FATAL_FAILURE(test::writeTone(music(QStringLiteral("F00/a.mp3")), {"title=A"}));
    ASSERT_EQ(readFileSongs(root()).TagsRead, 1);
    const QString moved = m_dir.path() + QStringLiteral("/mounted-elsewhere");
    // Renaming the root keeps the size and time of each file, as a new mount of the same device
    // would. The cached paths are relative to the root, so they still match.
    ASSERT_TRUE(QFile::rename(root(), moved));
    const FileSongsResult result = readFileSongs(moved);
    EXPECT_EQ(titles(result), QStringList{QStringLiteral("A")});
    EXPECT_EQ(result.FromCache, 1);
}

}  // namespace
}  // namespace quillet
