// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/itunesdb_reader.h"

#include "library/device_path.h"
#include "library/itunesdb_blocks.h"
#include "library/library_tree.h"
#include "support/gpod_fixture.h"
#include "support/itunesdb_writer.h"
#include "support/recording_reader_host.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

// Checks the iTunesDB reader by writing database files into a temporary folder, loading them and
// comparing the resulting library tree with what the host was told. Each test builds tracks or raw
// chunks, the fixture writes them and starts the reader, and helpers such as outline flatten the
// tree into string lists. Library and host outlive a single load, so tests that load repeatedly
// replace or clear the parts they check again. Most cases are repeated for several block sizes,
// with the same expectations for each. The printer declared here makes a failed comparison show
// its text in quotes.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quillet {
namespace {

using test::ITunesDBOptions;
using test::ITunesObject;
using test::ITunesTrack;
namespace chunk = test::chunk;
namespace ObjectType = test::ObjectType;

// The file type text shared by most tracks here; the tests expect it to come back as Kind 1.
const QString kMpeg = QStringLiteral("MPEG audio file");

/// A host that also notes whether the library said it was loading whenever the status changed.
class WatchingHost : public test::RecordingReaderHost {
  public:
    // Keeps a reference, not a copy, so the library has to outlive the host and later changes to
    // Loading are visible through it.
    explicit WatchingHost(const Library& library) : m_library(library) {}
    // One entry per status text, in the order shown, parallel to statusHistory since the last
    // reset.
    std::vector<bool> loadingAtStatus;

    // Returns the host to its initial state between loads, including settings a test made on the
    // base class such as minimized, which must then be set again.
    void reset()
    {
        // The reference member rules out assigning a whole WatchingHost, so only the base part is
        // replaced by a fresh recorder; the member declared in this class has to be cleared
        // separately.
        static_cast<RecordingReaderHost&>(*this) = RecordingReaderHost{};
        loadingAtStatus.clear();
    }

    void setStatusText(const QString& text) override
    {
        // The flag is sampled at the moment of the call. Looking at it after the load would only
        // show the final value, which is false again.
        loadingAtStatus.push_back(m_library.Loading);
        RecordingReaderHost::setStatusText(text);
    }

  private:
    const Library& m_library;
};

// Builds an ordinary track whose location is derived from its title, so two songs with the same
// title also share a path. A test that needs distinct paths must give distinct titles or set the
// location itself.
ITunesTrack song(const QString& title, const QString& artist = QStringLiteral("Artist"),
                 const QString& album = QStringLiteral("Album"), quint32 size = 1000, quint32 number = 1)
{
    ITunesTrack t;
    t.title = title;
    t.artist = artist;
    t.album = album;
    t.location = test::musicLocation(1, title + QStringLiteral(".mp3"));
    t.kind = kMpeg;
    t.fileSize = size;
    t.trackNumber = number;
    return t;
}

// Titles run from "Song 0" upwards while artist and album stay at their defaults, so the whole
// list loads as one artist with one album, in file order.
std::vector<ITunesTrack> songs(int count)
{
    std::vector<ITunesTrack> tracks;
    for (int i = 0; i < count; ++i)
        tracks.push_back(song(QStringLiteral("Song %1").arg(i)));
    return tracks;
}

/// "artist / album: title, title" per album, in the tree's order.
QStringList outline(const Library& library)
{
    QStringList lines;
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums) {
            QStringList titles;
            for (const TrackRecord& track : album.Tracks)
                titles << track.Title;
            // An album without tracks would still give a line ending in ": ", while an artist
            // without albums gives none, so a test for stray artists has to look at Artists
            // itself.
            lines << artist.Name + QStringLiteral(" / ") + album.Name + QStringLiteral(": ")
                         + titles.join(QStringLiteral(", "));
        }
    return lines;
}

// Flattens the tree in artist, album, track order, which differs from file order once a later
// track merges into an earlier artist. The pointers go into the library's own containers and
// dangle as soon as it is reloaded or replaced.
std::vector<const TrackRecord*> allTracks(const Library& library)
{
    std::vector<const TrackRecord*> tracks;
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                tracks.push_back(&track);
    return tracks;
}

// Gives the titles in tree order. They match file order only when no track joins an artist or
// album that was followed by another one, as with a, b and third below.
QStringList titles(const Library& library)
{
    QStringList result;
    for (const TrackRecord* track : allTracks(library))
        result << track->Title;
    return result;
}

// Builds the expected progress texts: {33, 67} gives "Loading music... 33%" and "Loading music...
// 67%". The last percent sign has no digit after it, so arg leaves it in place.
QStringList loadingMusic(std::initializer_list<int> percentages)
{
    QStringList texts;
    for (const int p : percentages)
        texts << QStringLiteral("Loading music... %1%").arg(p);
    return texts;
}

// Gives each test its own folder, library and host, and the steps from tracks to bytes to file to
// loaded library.
class ReaderFixture : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test works on a folder that
    // could not be created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString root() const { return m_dir.path(); }
    // Virtual so that the parameterised fixture can replace the size while read stays the same for
    // both kinds of test.
    virtual qsizetype blockSize() const { return detail::kITunesDBBlockSize; }

    // Enters below the public loading function because only this one takes a block size. The root
    // is passed as given, which lets a test try it with a trailing slash.
    void read(const QString& given) { detail::loadITunesDBInBlocks(given, library, host, blockSize()); }
    void load(const QByteArray& bytes)
    {
        // A failed assertion leaves only this helper: nothing is read, the failure is recorded,
        // and the calling test carries on with its own checks.
        ASSERT_TRUE(test::writeITunesDBFile(root(), bytes));
        read(root());
    }
    void load(const std::vector<ITunesTrack>& tracks, const ITunesDBOptions& options = {})
    {
        load(test::iTunesDBBytes(tracks, options));
    }

    /// The end step ran: whatever happened, the reader leaves the window as it found it.
    void expectEnded() const
    {
        EXPECT_FALSE(library.Loading);
        EXPECT_EQ(host.caption, QStringLiteral("Quillet"));
        EXPECT_EQ(host.progressValue, 0);
    }

    // Removed with its contents when the test ends, so files left by one test or block size are
    // not seen by the next.
    QTemporaryDir m_dir;
    Library library;
    // Declared after library because it refers to it: members are destroyed in reverse order, so
    // the host goes first.
    WatchingHost host{library};
};

/// Every case runs with the reader's own block size and with tiny ones: a result must never
/// depend on where the file's blocks begin and end.
class ITunesDBReaderTest : public ReaderFixture, public ::testing::WithParamInterface<qsizetype> {
  protected:
    // With a size of 1 every field longer than a byte spans blocks; 7 makes the boundaries drift
    // against the fields, and 64 keeps them on even offsets.
    qsizetype blockSize() const override { return GetParam(); }
};

// Runs each TEST_P once per block size. Adding a size here multiplies the whole set, including the
// tests with 1500 tracks.
INSTANTIATE_TEST_SUITE_P(Blocks, ITunesDBReaderTest, ::testing::Values(detail::kITunesDBBlockSize, 1, 7, 64),
                         [](const ::testing::TestParamInfo<qsizetype>& param) {
                             // The name becomes part of the test's name, for example "of7", and
                             // may hold only letters, digits and underscores.
                             return "of" + std::to_string(param.param);
                         });

using ITunesDBReaderWholeTest = ReaderFixture;

// Besides the track itself, this pins the whole exchange with the host for a load without errors:
// the two status texts, the progress range and the closing caption.
TEST_P(ITunesDBReaderTest, ReadsEveryFieldOfATrack)
{
    ITunesTrack t;
    t.title = QStringLiteral("Yesterday");
    t.location = QStringLiteral(":iPod_Control:Music:F00:X.mp3");
    t.album = QStringLiteral("Help!");
    t.artist = QStringLiteral("The Beatles");
    t.genre = QStringLiteral("Pop");
    t.kind = kMpeg;
    t.fileSize = 4242;
    t.trackNumber = 13;
    // Stale totals show that a load starts counting afresh: adding to them would give 8 tracks and
    // 4341 bytes instead of 1 and 4242.
    library.TrackCount = 7;
    library.TotalSize = 99;
    library.Artists.resize(3);  // an earlier load: replaced by the first track
    load({t});

    ASSERT_EQ(outline(library), QStringList{QStringLiteral("The Beatles / Help!: Yesterday")});
    const TrackRecord& track = library.Artists[0].Albums[0].Tracks[0];
    EXPECT_EQ(track.Path.toString(), root() + QStringLiteral("/iPod_Control/Music/F00/X.mp3"));
    EXPECT_EQ(track.TrackNumber, 13);
    EXPECT_EQ(track.FileSize, 4242);
    EXPECT_EQ(track.Kind, 1);
    EXPECT_FALSE(track.Checked);
    EXPECT_EQ(library.TrackCount, 1);
    EXPECT_EQ(library.TotalSize, 4242);
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_EQ(host.progressMaximum, 1);
    EXPECT_EQ(host.highestProgressValue, 1);
    // With a single announced track the first percentage is already 1 of 1, so 100 is the only one
    // shown.
    EXPECT_EQ(host.statusHistory, QStringList{QStringLiteral("Please wait...")} + loadingMusic({100}));
    // Both texts must appear while Loading is true; expectEnded below checks that it is false
    // again afterwards.
    EXPECT_EQ(host.loadingAtStatus, (std::vector<bool>{true, true}));
    EXPECT_EQ(host.deviceListRepaints, 1);
    // The window is not minimised here, so the status texts leave the caption alone and only the
    // end step sets it.
    EXPECT_EQ(host.captionHistory, QStringList{QStringLiteral("Quillet")});
    expectEnded();
}

// The file does hold two tracks, but the announced count decides: at 0 the reader stops before the
// first, while the totals are reset all the same.
TEST_P(ITunesDBReaderTest, AnnouncedCountZeroEndsAtOnce)
{
    library.Artists.resize(1);
    library.Artists[0].Name = QStringLiteral("Earlier");
    ITunesDBOptions options;
    options.announcedCount = 0;
    load(songs(2), options);

    EXPECT_EQ(library.TrackCount, 0);
    EXPECT_EQ(library.TotalSize, 0);
    ASSERT_EQ(library.Artists.size(), 1u);  // untouched until a track is stored
    EXPECT_EQ(library.Artists[0].Name, QStringLiteral("Earlier"));
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_EQ(host.progressMaximum, -1);
    // No percentage follows, as none of the tracks is read.
    EXPECT_EQ(host.statusHistory, QStringList{QStringLiteral("Please wait...")});
    expectEnded();
}

// An artist or album keeps the position of its first track but takes the spelling of its latest
// one.
TEST_P(ITunesDBReaderTest, MergesArtistsAndAlbumsRegardlessOfCaseIntoTheFirstMatch)
{
    load({song("t1", "Beatles", "Help"), song("t2", "ABBA", "Gold"), song("t3", "beatles", "Abbey Road"),
          song("t4", "ABBA", "Help"), song("t5", "BEATLES", "HELP"), song("t6", "Zoë", "Été"),
          song("t7", "ZOË", "ÉTÉ")});

    // "Beatles" from t1 becomes "beatles" with t3 and "BEATLES" with t5, yet stays first. Albums
    // are matched within their artist only, so ABBA's "Help" stays apart from the other. The last
    // pair shows that case is ignored beyond ASCII too.
    EXPECT_EQ(outline(library), (QStringList{
                                    "BEATLES / HELP: t1, t5",
                                    "BEATLES / Abbey Road: t3",
                                    "ABBA / Gold: t2",
                                    "ABBA / Help: t4",
                                    "ZOË / ÉTÉ: t6, t7",
                                }));
    EXPECT_EQ(library.TrackCount, 7);
}

TEST_P(ITunesDBReaderTest, PathsKeepEveryCodeUnitOfTheirLocations)
{
    // Paths are kept packed (one byte per unit where they fit, the folders they share once per
    // block): whatever the location holds comes back whole, across the packing's blocks.
    const QString beyondLatin1 = QStringLiteral(":iPod_Control:Music:F02:\u03A9mega \u6771\u4EAC.mp3");
    // A high surrogate without its partner is not valid Unicode. A detour through UTF-8 would
    // replace it, so this location shows that code units are stored unchanged.
    const QString unpaired = QStringLiteral(":iPod_Control:Music:F03:") + QChar(0xD800) + QStringLiteral("x.mp3");
    const QString locations[] = {
        QStringLiteral(":iPod_Control:Music:F01:\u00C9t\u00E9.mp3"),
        beyondLatin1,
        unpaired,
        QStringLiteral(":Elsewhere:x.mp3"),
        QStringLiteral(":x.mp3"),
        QStringLiteral(":"),
        QStringLiteral(":iPod_Control:Music:F04:") + QString(9000, QLatin1Char('y')),  // a block of its own
    };
    std::vector<ITunesTrack> tracks;
    for (int i = 0; i < 1500; ++i) {  // about 40 KB of places: more than one block
        tracks.push_back(song(QStringLiteral("Track number %1").arg(i)));
        // The folder number cycles through 50 values, so each folder is shared by 30 tracks but
        // neighbouring tracks never have the same one.
        tracks.back().location = test::musicLocation(i % 50, QStringLiteral("Track number %1.mp3").arg(i));
    }
    for (const QString& location : locations) {
        tracks.push_back(song(QStringLiteral("odd")));
        tracks.back().location = location;
    }
    load(tracks);
    // Must hold before the indexing below, which uses one slot per written track.
    ASSERT_EQ(library.TrackCount, static_cast<qint32>(tracks.size()));

    QStringList expected;
    // The expected path is plain substitution: ":x.mp3" becomes the root followed by "/x.mp3", and
    // ":" alone becomes the root and a single slash.
    for (const ITunesTrack& t : tracks)
        expected.push_back(root() + QString(t.location).replace(QLatin1Char(':'), QLatin1Char('/')));
    QStringList read(static_cast<qsizetype>(tracks.size()));
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks) {
                // DetailIndex is taken as the track's position in the file, which puts the paths
                // back in the order of expected. Slots that no track fills stay empty and fail the
                // comparison.
                read[track.DetailIndex] = track.Path.toString();
                // The length must count UTF-16 units of the unpacked path, however the path is
                // stored.
                EXPECT_EQ(track.Path.size(), read[track.DetailIndex].size());
            }
    EXPECT_EQ(read, expected);
}

// A missing object, an empty text and the literal word all have to end up in the same artist and
// album.
TEST_P(ITunesDBReaderTest, EmptyAndUnknownNamesMeetUnderUnknown)
{
    ITunesTrack bare;  // no objects at all
    bare.fileSize = 5;
    ITunesTrack unknownText = song("", "UNKNOWN", "");
    unknownText.title.clear();
    ITunesTrack lowerCase = song("last", "unknown", "Unknown");
    ITunesTrack emptyTexts;  // objects present, texts empty
    emptyTexts.objects = {
        {ObjectType::Title, {}}, {ObjectType::Location, {}}, {ObjectType::Artist, {}}, {ObjectType::Album, {}}};
    load({bare, unknownText, emptyTexts});

    // One line for three tracks shows the merge: had a missing name been kept apart from an empty
    // one, there would be further artists or albums.
    EXPECT_EQ(outline(library), QStringList{"UNKNOWN / UNKNOWN: UNKNOWN, UNKNOWN, UNKNOWN"});
    // Without a location the path is the bare root, with no slash added.
    EXPECT_EQ(library.Artists[0].Albums[0].Tracks[0].Path.toString(), root());
    EXPECT_EQ(library.Artists[0].Albums[0].Tracks[2].Path.toString(), root());  // an empty location

    // A later track that spells it differently renames the merged artist and album.
    library = Library{};
    load({bare, unknownText, lowerCase});
    // The third track matches "UNKNOWN" ignoring case, so its spelling wins for artist and album.
    // Track titles are not merged, so the first two keep the placeholder.
    EXPECT_EQ(outline(library), QStringList{"unknown / Unknown: UNKNOWN, UNKNOWN, last"});
}

// Loads one track in several object layouts and expects the same result as from the usual one.
TEST_P(ITunesDBReaderTest, OtherObjectsAndObjectOrderChangeNothing)
{
    const ITunesTrack plain = song("Title", "Artist", "Album", 77, 3);
    // The second, unchanged track shows that the walk finds the next header after each layout; a
    // single track would not reveal a reader that lost its place.
    load({plain, plain});
    const QStringList expected = outline(library);
    // Copied by value, because the library it comes from is replaced in each round below.
    const TrackRecord expectedTrack = library.Artists[0].Albums[0].Tracks[0];

    const std::vector<std::vector<ITunesObject>> variants = {
        // a genre object between each of the others
        {{ObjectType::Title, "Title"},
         {ObjectType::Genre, "Rock"},
         {ObjectType::Location, plain.location},
         {ObjectType::Genre, "Pop"},
         {ObjectType::Album, "Album"},
         {ObjectType::Artist, "Artist"},
         {ObjectType::Genre, "Jazz"},
         {ObjectType::Kind, kMpeg},
         {ObjectType::Genre, "Folk"}},
        // reversed, with unknown types and an empty genre
        {{ObjectType::Kind, kMpeg},
         {7, "comment"},
         {ObjectType::Artist, "Artist"},
         {ObjectType::Genre, ""},
         {ObjectType::Album, "Album"},
         {100, "x"},
         {ObjectType::Location, plain.location},
         {ObjectType::Title, "Title"}},
        // a repeated object: the later one counts
        {{ObjectType::Title, "Wrong"},
         {ObjectType::Artist, "Artist"},
         {ObjectType::Album, "Album"},
         {ObjectType::Location, plain.location},
         {ObjectType::Kind, "Podcast"},
         {ObjectType::Kind, kMpeg},
         {ObjectType::Title, "Title"}},
        // only the low byte of the type counts: 0x101 is a title, 0x100 nothing
        {{0x101, "Title"},
         {0x100, "Other"},
         {0x104, "Artist"},
         {ObjectType::Album, "Album"},
         {ObjectType::Location, plain.location},
         {0x306, kMpeg}},
    };
    for (size_t i = 0; i < variants.size(); ++i) {
        SCOPED_TRACE(i);
        ITunesTrack t = plain;
        t.objects = variants[i];
        library = Library{};
        host.errors.clear();
        load({t, plain});
        EXPECT_EQ(outline(library), expected);
        const TrackRecord& track = library.Artists[0].Albums[0].Tracks[0];
        // Compared as one tuple, so a layout that changes any of these five fields fails in a
        // single check; artist and album are covered by the outline.
        EXPECT_EQ(std::make_tuple(track.Path.toString(), track.Title, track.TrackNumber, track.FileSize, track.Kind),
                  std::make_tuple(expectedTrack.Path.toString(), expectedTrack.Title, expectedTrack.TrackNumber,
                                  expectedTrack.FileSize, expectedTrack.Kind));
        EXPECT_TRUE(host.errors.isEmpty());
    }
}

// The texts are matched with their case: "MPEG audio file" gives 1, while "mpeg audio file" gives
// 0 like an empty text.
TEST_P(ITunesDBReaderTest, KindComesFromTheFileTypeText)
{
    const struct {
        QString kind;
        qint16 code;
    } cases[] = {
        {"QuickTime movie file", 2}, {"MPEG-4 video file", 2}, {"MPEG audio file", 1},
        {"AAC audio file", 1},       {"mpeg audio file", 0},   {"", 0},
    };
    std::vector<ITunesTrack> tracks;
    for (const auto& c : cases) {
        // The kind doubles as the title to make each track recognisable. Artist and album are the
        // same for all, so the tracks come back in the order of the cases and can be compared by
        // index.
        ITunesTrack t = song(c.kind.isEmpty() ? QStringLiteral("none") : c.kind);
        t.kind = c.kind;
        t.location = test::musicLocation(1, QStringLiteral("FILE.dat"));  // no extension to go by
        tracks.push_back(t);
    }
    load(tracks);
    const std::vector<const TrackRecord*> read = allTracks(library);
    ASSERT_EQ(read.size(), std::size(cases));
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i]->Kind, cases[i].code) << cases[i].kind.toStdString();
}

// The location is appended as it stands, without resolving ".." or treating a leading slash as
// absolute. Deciding what may be opened is left to openableTrackPath.
TEST_P(ITunesDBReaderTest, PathIsTheRootAndTheLocationWithColonsAsSlashes)
{
    ITunesTrack normal = song("normal");
    normal.location = QStringLiteral(":iPod_Control:Music:F00:X.mp3");
    // Gives the first track a file on the device, so that the check with QFile::exists further
    // down has something to find.
    normal.media = QByteArray("ID3 tones");
    ITunesTrack escape = song("escape");
    escape.location = QStringLiteral(":..:..:etc:passwd");
    ITunesTrack absolute = song("absolute");
    absolute.location = QStringLiteral("/etc/passwd");
    ASSERT_TRUE(test::writeIPodFolder(root(), {normal}));
    // Comes after writeIPodFolder so that the database on disk is the one listing all three
    // tracks.
    ASSERT_TRUE(test::writeITunesDBFile(root(), test::iTunesDBBytes({normal, escape, absolute})));

    // A trailing slash on the root must not show up as a double slash, so both spellings share the
    // same expectations.
    for (const QString& given : {root(), root() + QStringLiteral("/")}) {
        SCOPED_TRACE(given.toStdString());
        library = Library{};
        read(given);
        const std::vector<const TrackRecord*> read = allTracks(library);
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[0]->Path.toString(), root() + QStringLiteral("/iPod_Control/Music/F00/X.mp3"));
        EXPECT_EQ(read[1]->Path.toString(), root() + QStringLiteral("/../../etc/passwd"));
        EXPECT_EQ(read[2]->Path.toString(), root() + QStringLiteral("/etc/passwd"));

        // Listed, but only the file on the device can be opened.
        const std::optional<QString> openable = openableTrackPath(root(), read[0]->Path.toString());
        ASSERT_TRUE(openable);
        EXPECT_TRUE(QFile::exists(*openable));
        // This path climbs two levels above the root and is refused, although the library lists
        // it.
        EXPECT_FALSE(openableTrackPath(root(), read[1]->Path.toString()));
    }
}

// As a signed 32-bit number 0x80000000 would be negative; here it must come back as 2147483648.
// The total, 6442450948, no longer fits in 32 bits at all.
TEST_P(ITunesDBReaderTest, SizesWithTheTopBitSetAreTwoToFourGiB)
{
    load({song("a", "A", "A", 0x80000000u), song("b", "A", "A", 0xFFFFFFFFu), song("c", "A", "A", 5)});

    EXPECT_TRUE(host.errors.isEmpty());
    const std::vector<const TrackRecord*> read = allTracks(library);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->FileSize, Q_INT64_C(2147483648));
    EXPECT_EQ(read[1]->FileSize, Q_INT64_C(4294967295));
    EXPECT_EQ(library.TotalSize, Q_INT64_C(2147483648) + Q_INT64_C(4294967295) + 5);
}

/// Offset of a track's first object text in a file (the UTF-16LE bytes of `text`).
qsizetype textOffset(const QByteArray& file, const QString& text)
{
    // Low byte first, as UTF-16LE stores it: "t" becomes the bytes 74 00.
    QByteArray needle;
    for (const QChar c : text)
        needle.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    // Gives -1 when the text is absent and the first match otherwise, so the text must not occur
    // earlier in the file for another reason.
    return file.indexOf(needle);
}

// Every broken file must leave complete tracks in the library, report at most one error and still
// run the end step.
TEST_P(ITunesDBReaderTest, EveryFailureTakesTheErrorPathAndKeepsEarlierTracks)
{
    const std::vector<ITunesTrack> three = {song("a", "A", "A", 10), song("b", "B", "B", 20),
                                            song("third", "C", "C", 40)};
    ITunesDBOptions noPlaylists;
    // Without playlists the third track is the last thing in the file, so cutting bytes off the
    // end damages that track and nothing else.
    noPlaylists.playlistSection = false;
    const QByteArray whole = test::iTunesDBBytes(three, noPlaylists);
    // "third" takes 10 bytes in UTF-16, so a cut at +3 falls inside its second character and one
    // at +10 right behind the text.
    const qsizetype thirdTitle = textOffset(whole, QStringLiteral("third"));
    // The last occurrence belongs to the third track. The reader needs 48 header bytes, so the cut
    // at +45 is three short, while a cut at the offset itself removes the header whole.
    const qsizetype thirdMhit = whole.lastIndexOf("mhit");
    ASSERT_GT(thirdTitle, 0);

    const struct Case {
        const char* name;
        // A function rather than finished bytes, so each file is built only when its case runs,
        // under that case's trace.
        std::function<QByteArray()> bytes;
        QString error;  // empty: none
        QStringList kept;
    } cases[] = {
        {"track number with the top bit set",
         [&] {
             std::vector<ITunesTrack> t = three;
             // The smallest value with the top bit set. The third track is dropped because of it,
             // while the two stored before it stay.
             t[2].trackNumber = 0x80000000u;
             return test::iTunesDBBytes(t);
         },
         "Error 6: Overflow",
         {"a", "b"}},
        {"announced count with the top bit set",
         [&] {
             ITunesDBOptions o;
             // The count is read before any track, so a failure here leaves the library empty.
             o.announcedCount = 0xFFFFFFFFu;
             return test::iTunesDBBytes(three, o);
         },
         "Error 6: Overflow",
         {}},
        {"object length with the top bit set",
         [&] {
             std::vector<ITunesTrack> t = three;
             t[2].title.clear();
             t[2].trailing = chunk::mhodWithLength(ObjectType::Title, 0x80000000u, QStringLiteral("x"));
             return test::iTunesDBBytes(t);
         },
         "Error 6: Overflow",
         {"a", "b"}},
        {"object length past the end of the file",
         [&] {
             std::vector<ITunesTrack> t = three;
             // The length claims 4000 bytes where only a few follow, and leaving out the playlists
             // keeps later data from covering the gap.
             t[2].trailing = chunk::mhodWithLength(ObjectType::Album, 4000, QStringLiteral("x"));
             return test::iTunesDBBytes(t, noPlaylists);
         },
         "Error 9: Subscript out of range",
         {"a", "b"}},
        {"cut inside the third title",
         [&] { return whole.left(thirdTitle + 3); },
         "Error 9: Subscript out of range",
         {"a", "b"}},
        {"cut inside the third track header",
         [&] { return whole.left(thirdMhit + 45); },
         "Error 9: Subscript out of range",
         {"a", "b"}},
        // A file that ends where a chunk does, before the tracks it announced, ends early all
        // the same; so does one whose last track lost its end, or one shorter than its header says.
        {"cut before the third track",
         [&] { return whole.left(thirdMhit); },
         "Error 62: Input past end of file",
         {"a", "b"}},
        {"cut after the third title",
         [&] { return whole.left(thirdTitle + 10); },
         "Error 62: Input past end of file",
         {"a", "b", "third"}},
        {"cut in a data set after the playlists",
         [&] {
             ITunesDBOptions o;
             o.afterPlaylists = chunk::mhsd(4, 0x60 + 200) + QByteArray(200, '\0');
             const QByteArray file = test::iTunesDBBytes(three, o);
             // The 50 bytes removed are the last of the 200 zeros, long after the third track, so
             // all three tracks are kept even though the file is too short.
             return file.left(file.size() - 50);
         },
         "Error 62: Input past end of file",
         {"a", "b", "third"}},
        {"fewer tracks than announced, then the playlists",
         [&] {
             ITunesDBOptions o;
             // Fewer tracks than announced is no error by itself: the list here ends at a
             // following data set, not at the end of the file.
             o.announcedCount = 5;
             return test::iTunesDBBytes(three, o);
         },
         "",
         {"a", "b", "third"}},
        // Without a track list the walk starts at the file's first byte; in a file laid out as
        // usual it then stops at the first data set, before any track.
        {"no track list before the data set",
         [&] {
             ITunesDBOptions o;
             o.trackList = false;
             return test::iTunesDBBytes(three, o);
         },
         "",
         {}},
        {"no track list",
         [&] { return chunk::mhbd(0) + test::trackBytes(three[0]) + test::trackBytes(three[1]); },
         "Error 13: Type mismatch",
         {}},
        {"no track list, cut inside the first location",
         [&] {
             const QByteArray file = chunk::mhbd(0) + test::trackBytes(three[0]) + test::trackBytes(three[1]);
             // The first track is the damaged one, so nothing has been stored when the error
             // comes.
             return file.left(textOffset(file, three[0].location) + 3);
         },
         "Error 9: Subscript out of range",
         {}},
        {"no track list and no track",
         [&] {
             ITunesDBOptions o;
             o.trackList = false;
             return test::iTunesDBBytes({}, o);
         },
         "",
         {}},
        {"empty file", [] { return QByteArray(); }, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library = Library{};
        // The host collects errors and history across loads, so without this each case would also
        // see those of the earlier ones.
        host.reset();
        load(c.bytes());
        EXPECT_EQ(host.errors, c.error.isEmpty() ? QStringList{} : QStringList{c.error});
        EXPECT_EQ(titles(library), c.kept);
        EXPECT_EQ(library.TrackCount, c.kept.size());
        expectEnded();
    }
}

/// A host that runs `onFirstProgress` when the reader first shows its percentage: the load is
/// then under way, its file open.
class MeddlingHost : public test::RecordingReaderHost {
  public:
    std::function<void()> onFirstProgress;
    void setStatusText(const QString& text) override
    {
        RecordingReaderHost::setStatusText(text);
        // The callback is taken out of the member before it is called, so it runs once per load,
        // however many percentages follow.
        if (text.startsWith(QStringLiteral("Loading music")) && onFirstProgress)
            std::exchange(onFirstProgress, nullptr)();
    }
};

// The tracks already read are kept, but a file that is not the same at the end as at the start is
// reported as an early end.
TEST_P(ITunesDBReaderTest, AFileChangedWhileItIsReadIsAnEarlyEnd)
{
    // With 30 tracks the first percentage, 3%, appears after the first one, which leaves 29 to go
    // when the file is changed.
    const QByteArray bytes = test::iTunesDBBytes(songs(30));
    const QString path = root() + QStringLiteral("/iPod_Control/iTunes/iTunesDB");
    const struct Case {
        const char* name;
        std::function<void()> meddle;
    } cases[] = {
        {"nothing happens", [] {}},
        {"bytes added at the end",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("more");
         }},
        {"replaced by a copy of itself",
         [&] {
             ASSERT_TRUE(test::writeITunesDBFile(root() + QStringLiteral("/other"), bytes));
             ASSERT_TRUE(QFile::remove(path));
             // The content is identical but the path now names a different file, so comparing
             // sizes or bytes would not reveal the change.
             ASSERT_TRUE(QFile::rename(root() + QStringLiteral("/other/iPod_Control/iTunes/iTunesDB"), path));
         }},
        {"rewritten in place, same size",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.seek(bytes.size() - 1));
             f.write("\0");
             f.close();
             // A new modification time even on a coarse clock.
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, because the case before may have changed or replaced the
        // file.
        ASSERT_TRUE(test::writeITunesDBFile(root(), bytes));
        Library lib;
        MeddlingHost meddling;
        meddling.onFirstProgress = c.meddle;
        detail::loadITunesDBInBlocks(root(), lib, meddling, blockSize());
        EXPECT_EQ(lib.TrackCount, 30);  // the tracks read stay
        // The case that changes nothing must end without an error; it shows that the others fail
        // because of the change and not because of the callback.
        EXPECT_EQ(meddling.errors, std::string(c.name) == "nothing happens"
                                       ? QStringList{}
                                       : QStringList{"Error 62: Input past end of file"});
    }
}

TEST_P(ITunesDBReaderTest, ByteLevelEdgesOfTheWalk)
{
    // Announces two tracks and supplies the first whole, so each variant below only has to add
    // what follows it.
    const QByteArray head =
        chunk::mhbd(0) + chunk::mhsd(1, 0) + chunk::mhlt(2) + test::trackBytes(song("first", "A", "A", 1), 0x9C);
    // An odd length at the very end: the last code unit takes its high byte from the 0 that
    // follows the file.
    QByteArray oddEnd = head + chunk::mhit(2, 2, 1, 0x9C) + chunk::mhodWithLength(ObjectType::Title, 41, {});
    // The byte 5A with a high byte of 0 gives the code unit 0x005A, which is why the title reads
    // "Z".
    oddEnd.append('Z');
    // The bytes of an object the reader does not take are walked one by one: a comment whose
    // text spells "mhit" in its bytes starts a track there. A genre is taken whole.
    const QString spellsMhit = QString(QChar(0x686D)) + QChar(0x7469);  // "m","h" and "i","t"
    // Stored low byte first, 0x686D gives 6D 68 and 0x7469 gives 69 74, together "mhit". The 60
    // zero bytes behind it fill the 48-byte header the reader then expects, so an untitled third
    // track appears.
    const QByteArray commentSplits = head + chunk::mhit(3, 3, 2, 0x9C) + chunk::mhod(8, spellsMhit)
                                     + QByteArray(60, '\0') + chunk::mhsd(2, 0) + QByteArray(100, '\0');
    // The same bytes under the genre type yield no extra track, so the list has two entries
    // instead of three.
    const QByteArray genreWhole = head + chunk::mhit(3, 3, 2, 0x9C) + chunk::mhod(ObjectType::Genre, spellsMhit)
                                  + QByteArray(60, '\0') + chunk::mhsd(2, 0) + QByteArray(100, '\0');
    // A track header cut right after its 48 bytes ends the list with that track.
    const QByteArray shortHeader = head + chunk::mhit(4, 4, 0, 48);

    const struct {
        const char* name;
        QByteArray bytes;
        QStringList titles;
    } cases[] = {
        {"odd length at the end", oddEnd, {"first", "Z"}},
        {"comment bytes spelling a track", commentSplits, {"first", "UNKNOWN", "UNKNOWN"}},
        {"genre bytes spelling a track", genreWhole, {"first", "UNKNOWN"}},
        {"track header ending the file", shortHeader, {"first", "UNKNOWN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        library = Library{};
        host.reset();
        load(c.bytes);
        EXPECT_TRUE(host.errors.isEmpty());
        EXPECT_EQ(titles(library), c.titles);
        EXPECT_EQ(library.TrackCount, c.titles.size());
    }
}

// Puts three different obstacles at the database path, one after the other, and expects a distinct
// message for each.
TEST_P(ITunesDBReaderTest, UnreadableDatabaseReportsWhy)
{
    read(root());
    EXPECT_EQ(host.errors, QStringList{"Error 53: File not found"});
    EXPECT_EQ(library.TrackCount, 0);
    expectEnded();

    ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/iPod_Control/iTunes/iTunesDB")));
    host.errors.clear();
    read(root());
    EXPECT_EQ(host.errors, QStringList{"Error 70: Permission denied"});  // a folder, not a file
    expectEnded();

    // A FIFO would block the reader for ever: only regular files are read.
    const QString path = root() + QStringLiteral("/iPod_Control/iTunes/iTunesDB");
    // The folder from the previous step has to go first, since mkfifo fails when the name is
    // taken.
    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    host.errors.clear();
    read(root());
    EXPECT_EQ(host.errors, QStringList{"Error 75: Not a regular file: " + path});
    expectEnded();
}

// On a case-sensitive file system the usual spelling does not open this file, so the reader has to
// match each part of the path ignoring case.
TEST_P(ITunesDBReaderTest, FindsTheDatabaseWhateverTheLetterCase)
{
    const QString path = root() + QStringLiteral("/IPOD_CONTROL/ITUNES/ITUNESDB");
    ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/IPOD_CONTROL/ITUNES")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::iTunesDBBytes(songs(2)));
    file.close();
    read(root());
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_EQ(library.TrackCount, 2);
}

// The percentage is worked out from the tracks read and the announced count, and a text is sent
// only when the rounded number differs from the last one.
TEST_P(ITunesDBReaderTest, StatusShowsThePercentageRoundedHalfToEvenWhenItChanges)
{
    const struct {
        quint32 announced;
        int tracks;
        QStringList shown;
    } cases[] = {
        {3, 3, loadingMusic({33, 67, 100})},
        {8, 8, loadingMusic({12, 25, 38, 50, 62, 75, 88, 100})},  // 12.5, 37.5, 62.5, 87.5
        {40, 5, loadingMusic({2, 5, 8, 10, 12})},                 // 2.5, 7.5, 12.5
        {300, 3, loadingMusic({0, 1})},                           // 0.33, 0.67, 1: shown once
        {2, 4, loadingMusic({50, 100, 150, 200})},                // more tracks than announced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        library = Library{};
        host.reset();
        ITunesDBOptions options;
        options.announcedCount = c.announced;
        load(songs(c.tracks), options);
        EXPECT_EQ(host.statusHistory, QStringList{QStringLiteral("Please wait...")} + c.shown);
        // One repaint belongs to "Please wait..." and one to each percentage shown; a number that
        // repeats causes none.
        EXPECT_EQ(host.windowRepaints, 1 + c.shown.size());
        EXPECT_EQ(host.progressMaximum, qint64{c.announced});
        // The bar stops at its maximum while the text does not: with 2 announced and 4 read the
        // value is 2, but the text reaches 200%.
        EXPECT_EQ(host.highestProgressValue, std::min<qint64>(c.tracks, c.announced));
        EXPECT_EQ(library.TrackCount, c.tracks);
        EXPECT_TRUE(host.errors.isEmpty());
    }
}

// While the window is minimised, each status text is also set as the caption, and the end step
// puts the program's name back.
TEST_P(ITunesDBReaderTest, MinimisedWindowCaptionMirrorsTheStatus)
{
    host.minimized = true;
    load(songs(3));
    EXPECT_EQ(host.captionHistory,
              QStringList{QStringLiteral("Please wait...")} + loadingMusic({33, 67, 100}) + QStringList{"Quillet"});

    // On the error path too the caption ends as the program's name.
    library = Library{};
    host.reset();
    host.minimized = true;
    std::vector<ITunesTrack> tracks = songs(2);
    // The second of two tracks fails, so 50% for the first is the last percentage before the
    // error.
    tracks[1].trackNumber = 0xFFFFFFFFu;
    load(tracks);
    EXPECT_EQ(host.errors, QStringList{"Error 6: Overflow"});
    EXPECT_EQ(host.captionHistory,
              QStringList{QStringLiteral("Please wait...")} + loadingMusic({50}) + QStringList{"Quillet"});
}

// Runs with the reader's own block size only, since it is a test of numbers rather than of block
// boundaries.
TEST_F(ITunesDBReaderWholeTest, LargeLibrariesLoadWhole)
{
    // More than 32767 tracks (a 160 GB iPod holds 40 000): no overflow, grouping still exact.
    constexpr int kTracks = 33000;
    std::vector<ITunesTrack> tracks;
    tracks.reserve(kTracks);
    QString firstArtistLastSpelling;
    for (int i = 0; i < kTracks; ++i) {
        // 7 and 3000 share no factor, so every run of 3000 tracks visits each album once, and
        // 33000 tracks give each album 11.
        const int album = (i * 7) % 3000;
        // 3000 album numbers over 500 artists make 6 albums per artist.
        QString artist = QStringLiteral("Artist %1").arg(album % 500);
        // The spelling changes every three tracks: 0 to 2 as they are, 3 to 5 in capitals. The
        // first artist gets every 500th track, the last being 32500; 32500 / 3 is 10833, which is
        // odd, hence capitals.
        if ((i / 3) % 2 == 1)
            artist = artist.toUpper();
        if (album % 500 == 0)
            firstArtistLastSpelling = artist;
        tracks.push_back(song(QStringLiteral("%1").arg(i), artist, QStringLiteral("Album %1").arg(album), 100));
    }
    ITunesDBOptions options;
    options.mhitHeaderSize = 0x9C;
    load(tracks, options);

    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_EQ(library.TrackCount, kTracks);
    EXPECT_EQ(library.TotalSize, Q_INT64_C(100) * kTracks);
    EXPECT_EQ(host.highestProgressValue, kTracks);
    EXPECT_EQ(host.status, QStringLiteral("Loading music... 100%"));
    // "Please wait..." and the percentages 0 to 100 make 102 texts at most, so a text per track
    // would fail here.
    EXPECT_LE(host.statusHistory.size(), 102);
    ASSERT_EQ(library.Artists.size(), 500u);
    size_t albums = 0;
    for (const ArtistRecord& artist : library.Artists)
        albums += artist.Albums.size();
    // Fewer would mean albums wrongly joined, more would mean that a change of case had split an
    // artist.
    EXPECT_EQ(albums, 3000u);
    // Artist of track 0 first, named as its last track spells it (odd tracks are upper case).
    EXPECT_EQ(library.Artists[0].Name, QStringLiteral("ARTIST 0"));
    EXPECT_EQ(library.Artists[0].Albums[0].Name, QStringLiteral("Album 0"));
    EXPECT_EQ(library.Artists[0].Albums[0].Tracks.size(), 11u);
}

#ifdef QUILLET_HAVE_LIBGPOD
// Uses files written by an independent library, so a mistake shared by the reader and this
// project's own writer would show up here.
TEST_F(ITunesDBReaderWholeTest, ReadsWhatLibgpodWrites)
{
    std::vector<test::GpodTrack> given = test::generatedGpodLibrary(600, 60, 12);
    test::GpodTrack odd;
    odd.title = QStringLiteral("Ünïcödé ♫ 日本");
    odd.album = QStringLiteral("");
    odd.artist = QStringLiteral("");
    odd.filetype = QStringLiteral("QuickTime movie file");
    odd.mediaType = 2;
    // Above the signed 32-bit range, so it also checks that the size is read as unsigned.
    odd.size = 0xF0000000u;
    odd.trackNumber = 10;
    odd.ipodPath = QStringLiteral(":iPod_Control:Music:F07:ODD.mov");
    given.push_back(odd);
    const QString message = test::writeGpodLibrary(root(), test::GpodFormat::ITunesDB, given);
    ASSERT_TRUE(message.isEmpty()) << message.toStdString();

    read(root());
    ASSERT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(library.TrackCount, static_cast<qint32>(given.size()));

    // Every track given to libgpod comes back, under its artist and album, keyed by its path.
    struct Read {
        QString artist, album;
        const TrackRecord* track;
    };
    // Relies on the paths being unique, because a second track with the same path would replace
    // the first. The records point into library, which must not change while the map is in use.
    QHash<QString, Read> byPath;
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                byPath.insert(track.Path.toString(), {artist.Name, album.Name, &track});
    for (const test::GpodTrack& g : given) {
        QString path = g.ipodPath;
        path.replace(QLatin1Char(':'), QLatin1Char('/'));
        const auto it = byPath.constFind(root() + path);
        // Fatal, because the checks below dereference the iterator.
        ASSERT_NE(it, byPath.cend()) << g.ipodPath.toStdString();
        SCOPED_TRACE(g.ipodPath.toStdString());
        EXPECT_EQ(it->track->Title, g.title.isEmpty() ? kUnknown : g.title);
        // Compared without case, since an artist carries the spelling of whichever of its tracks
        // came last. The album is compared exactly, so the given tracks must spell each album one
        // way.
        EXPECT_EQ(it->artist.toLower(), (g.artist.isEmpty() ? kUnknown : g.artist).toLower());
        EXPECT_EQ(it->album, g.album.isEmpty() ? kUnknown : g.album);
        EXPECT_EQ(it->track->TrackNumber, g.trackNumber);
        EXPECT_EQ(it->track->FileSize, static_cast<qint64>(g.size));
        // Takes the expected code from the same function for every file type; the fixed numbers
        // are checked in KindComesFromTheFileTypeText.
        EXPECT_EQ(it->track->Kind, KindCode(g.filetype));
    }
}
#endif

}  // namespace
}  // namespace quillet
