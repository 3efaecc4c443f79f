// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// What the iTunesDB reader keeps beside the tree: each track's details (header numbers and the
// genre, composer and album artist texts), the device's Play Counts merged into them, the
// playlists, and kinds in any language.

#include "library/itunesdb_blocks.h"
#include "library/itunesdb_reader.h"
#include "library/library_tree.h"
#include "support/itunesdb_writer.h"
#include "support/recording_reader_host.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <ctime>

namespace quillet {
namespace {

using test::ITunesDBOptions;
using test::ITunesPlaylist;
using test::ITunesPlaylistSet;
using test::ITunesTrack;
using test::PlayCountsRecord;
namespace chunk = test::chunk;

// Gives every track the same artist and album, so a test's tracks all land under one album. Fields
// not set here keep the writer's defaults, which `EveryHeaderFieldAndTextLandsInTheTracksDetails`
// relies on for its bare track. Titles should differ within a test, because the lookups below stop
// at the first match.
ITunesTrack song(const QString& title, const QString& file = {})
{
    ITunesTrack t;
    t.title = title;
    t.artist = QStringLiteral("Artist");
    t.album = QStringLiteral("Album");
    t.location = test::musicLocation(0, file.isEmpty() ? title + QStringLiteral(".mp3") : file);
    t.kind = QStringLiteral("MPEG audio file");
    t.fileSize = 1000;
    return t;
}

/// Seconds since 1970 UTC of a wall-clock reading on this computer's clock.
qint64 localSeconds(const QDate& date, const QTime& time)
{
    // The zone in force at the time of the call decides the result, so an expectation built here
    // only matches a load made under the same zone.
    return QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
}

// Each test writes a database to a temporary directory, loads it and inspects `library` and
// `host`. The parameter is the block size the reader works with, so one set of expectations has to
// hold however the bytes are split between reads.
class DetailsTest : public ::testing::TestWithParam<qsizetype> {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString root() const { return m_dir.path(); }

    void load(const std::vector<ITunesTrack>& tracks, const ITunesDBOptions& options = {})
    {
        // Several tests load more than once, so the results start fresh each time; otherwise
        // tracks or errors of an earlier load could be counted again. The directory is kept, and
        // with it files such as Play Counts that a test placed there before.
        library = Library{};
        host = test::RecordingReaderHost{};
        // An ASSERT in a helper leaves only the helper, not the test that called it. If the write
        // fails, the caller goes on with an empty library, which is why tests check the size of
        // `Details` before indexing it.
        ASSERT_TRUE(test::writeITunesDBFile(root(), test::iTunesDBBytes(tracks, options)));
        detail::loadITunesDBInBlocks(root(), library, host, GetParam());
    }

    /// The details of the track titled `title`, found through its DetailIndex.
    const TrackDetails* detailsOf(const QString& title) const
    {
        // The index is checked against `Details` before use, so a wrong one shows up as a null
        // pointer in the test rather than as a read out of range. The pointer returned points into
        // `library` and is stale after the next load.
        for (const ArtistRecord& artist : library.Artists)
            for (const AlbumRecord& album : artist.Albums)
                for (const TrackRecord& track : album.Tracks)
                    if (track.Title == title && track.DetailIndex >= 0
                        && static_cast<size_t>(track.DetailIndex) < library.Details.size())
                        return &library.Details[static_cast<size_t>(track.DetailIndex)];
        return nullptr;
    }

    // Goes through the tree alone and never touches `DetailIndex`, so it also works after a load
    // that left the details unread.
    qint16 kindOf(const QString& title) const
    {
        for (const ArtistRecord& artist : library.Artists)
            for (const AlbumRecord& album : artist.Albums)
                for (const TrackRecord& track : album.Tracks)
                    if (track.Title == title)
                        return track.Kind;
        // No expected kind is -1, so a missing track can't be mistaken for one of unknown kind,
        // which is 0.
        return -1;
    }

    /// Playlist names and their tracks' titles, in order: "Name: a, b".
    QStringList playlistOutline() const
    {
        // Playlists store indexes into `Details`, not titles, so the tree is first turned into a
        // table from index to title. This needs a load that read the details, with every track's
        // index inside the table.
        QStringList titleOf;  // by DetailIndex
        titleOf.resize(static_cast<qsizetype>(library.Details.size()));
        for (const ArtistRecord& artist : library.Artists)
            for (const AlbumRecord& album : artist.Albums)
                for (const TrackRecord& track : album.Tracks)
                    titleOf[track.DetailIndex] = track.Title;
        QStringList lines;
        for (const PlaylistRecord& p : library.Playlists) {
            QStringList names;
            // An index outside the table prints as "?", which makes the comparison fail with a
            // readable line instead of stopping the test run.
            for (const qint32 index : p.Tracks)
                names << titleOf.value(index, QStringLiteral("?"));
            // Markers come between the name and the colon, as in "Podcasts [podcast]: b, a". A
            // playlist without tracks still gives a line, "Empty: ", with the space after the
            // colon.
            lines << p.Name + (p.Podcast ? QStringLiteral(" [podcast]") : QString())
                         + (p.Smart ? QStringLiteral(" [smart]") : QString()) + QStringLiteral(": ")
                         + names.join(QStringLiteral(", "));
        }
        return lines;
    }

    QTemporaryDir m_dir;
    Library library;
    test::RecordingReaderHost host;
};

// With blocks of 1 byte, every field of several bytes is split between reads. Blocks of 13 bytes
// don't line up with 4-byte fields, so the splits fall at changing places within them.
INSTANTIATE_TEST_SUITE_P(Blocks, DetailsTest, ::testing::Values(detail::kITunesDBBlockSize, 1, 13),
                         [](const ::testing::TestParamInfo<qsizetype>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, which gives "of1" and "of13" here.
                             return "of" + std::to_string(param.param);
                         });

TEST_P(DetailsTest, EveryHeaderFieldAndTextLandsInTheTracksDetails)
{
    ITunesTrack t = song(QStringLiteral("Full"));
    t.genre = QStringLiteral("Rock");
    t.composer = QStringLiteral("Mara Quill");
    t.albumArtist = QStringLiteral("The Lanterns");
    t.compilation = 1;
    // Ratings are stored as 20 per star: 80 here is expected back as 4.
    t.rating = 80;
    t.durationMs = 241373;
    t.trackNumber = 3;
    t.trackCount = 9;
    t.year = 1998;
    t.playCount = 12;
    // The date is written as a wall-clock reading and expected back through `localSeconds`, so the
    // check holds in whatever zone the tests run.
    t.lastPlayed = test::macTime(QDate(2020, 1, 1), QTime(0, 0));
    t.discNumber = 1;
    t.discCount = 2;
    t.dateAdded = test::macTime(QDate(2018, 6, 2), QTime(9, 30));
    t.skipCount = 4;
    t.mediaType = 1;
    t.artworkId = 0x1234;
    ITunesTrack bare = song(QStringLiteral("Bare"));  // every field 0 or absent
    load({t, bare});
    ASSERT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
    ASSERT_EQ(library.Details.size(), 2u);

    const TrackDetails* d = detailsOf(QStringLiteral("Full"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Genre, QStringLiteral("Rock"));
    EXPECT_EQ(d->Composer, QStringLiteral("Mara Quill"));
    EXPECT_EQ(d->AlbumArtist, QStringLiteral("The Lanterns"));
    EXPECT_EQ(d->Compilation, true);
    EXPECT_EQ(d->Rating, 4);
    EXPECT_EQ(d->DurationMs, 241373);
    EXPECT_EQ(d->TrackCount, 9);
    EXPECT_EQ(d->Year, 1998);
    EXPECT_EQ(d->PlayCount, 12);
    EXPECT_EQ(d->LastPlayed, localSeconds(QDate(2020, 1, 1), QTime(0, 0)));
    EXPECT_EQ(d->DiscNumber, 1);
    EXPECT_EQ(d->DiscCount, 2);
    EXPECT_EQ(d->DateAdded, localSeconds(QDate(2018, 6, 2), QTime(9, 30)));
    EXPECT_EQ(d->SkipCount, 4);
    EXPECT_EQ(d->MediaType, 1u);
    EXPECT_EQ(d->ArtworkId, 0x1234u);

    // Zeros that mean "none" stay unset; counts of zero are counts.
    const TrackDetails* b = detailsOf(QStringLiteral("Bare"));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Genre.isEmpty() && b->Composer.isEmpty() && b->AlbumArtist.isEmpty());
    // Compilation is a flag with a real "no": a 0 byte reads as false, not as unset. Unset is kept
    // for bytes that are neither 0 nor 1, as the out-of-range case further down shows.
    EXPECT_EQ(b->Compilation, false);
    EXPECT_EQ(b->Rating, std::nullopt);
    EXPECT_EQ(b->DurationMs, std::nullopt);
    EXPECT_EQ(b->TrackCount, std::nullopt);
    EXPECT_EQ(b->Year, std::nullopt);
    EXPECT_EQ(b->PlayCount, 0);
    EXPECT_EQ(b->SkipCount, 0);
    EXPECT_EQ(b->LastPlayed, std::nullopt);
    EXPECT_EQ(b->DateAdded, std::nullopt);
    EXPECT_EQ(b->DiscNumber, std::nullopt);
    EXPECT_EQ(b->DiscCount, std::nullopt);
    EXPECT_EQ(b->ArtworkId, std::nullopt);
}

/// Sets the TZ variable while it lives.
class ScopedZone {
  public:
    // Whether TZ was set is remembered separately, because `qgetenv` returns an empty array both
    // for an unset variable and for one set to nothing.
    explicit ScopedZone(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone need not affect a zone it
        // has already taken up.
        tzset();
    }
    ~ScopedZone()
    {
        // An unset TZ means the system's own zone, while an empty one is a setting of its own, so
        // the variable is removed rather than set to an empty value.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would restore the old zone a second time, possibly in the middle of another object's
    // life.
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

  private:
    bool m_had;
    QByteArray m_old;
};

TEST_P(DetailsTest, DatesAreTheDevicesWallClockWithSummerTimeAsItWasThen)
{
    // The device's clock read in this computer's zone, summer time by the date itself, not by
    // today's offset.
    const struct {
        const char* zone;
        QDate date;
        QTime time;
        // May go past 23 when the instant falls on the next UTC day: 23:00 in New York in winter
        // is 5 hours behind UTC, hence 28. Berlin at 12:00 gives 10 in July (two hours ahead) but
        // 11 in January (one hour ahead).
        qint64 utcHour;  // the same instant in UTC, hour of that day
    } cases[] = {
        {"Europe/Berlin", QDate(2020, 7, 1), QTime(12, 0), 10},
        {"Europe/Berlin", QDate(2020, 1, 1), QTime(12, 0), 11},
        {"America/New_York", QDate(1999, 12, 31), QTime(23, 0), 28},  // 04:00 the next day
        {"UTC", QDate(2037, 6, 1), QTime(8, 0), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // Has to exist before the load and outlive it, since the reader turns the device's clock
        // into UTC by the zone in force. It ends with each pass, so the next case starts from the
        // original setting.
        const ScopedZone zone(c.zone);
        ITunesTrack t = song(QStringLiteral("dated"));
        t.lastPlayed = test::macTime(c.date, c.time);
        load({t});
        ASSERT_EQ(library.Details.size(), 1u);
        // The expected value is built from UTC midnight plus hours, without using the local zone.
        // A mistake in the zone conversion therefore can't cancel itself out on both sides.
        EXPECT_EQ(library.Details[0].LastPlayed,
                  QDateTime(c.date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + c.utcHour * 3600);
    }
}

TEST_P(DetailsTest, ShortHeadersAndOutOfRangeValuesLeaveFieldsUnset)
{
    // The shared values are all nonzero, so a field that comes back unset below was dropped
    // because of the header's length or the value's range, not because it was zero.
    ITunesTrack t = song(QStringLiteral("T"));
    t.compilation = 1;
    t.rating = 60;
    t.year = 2001;
    t.playCount = 5;
    t.skipCount = 2;
    t.mediaType = 2;
    t.artworkId = 77;
    const struct Case {
        const char* name;
        quint32 headerSize;
        // May be left empty, for cases that differ only in header size.
        std::function<void(ITunesTrack&)> change;
        std::function<void(const TrackDetails&)> check;
    } cases[] = {
        {"48-byte header: nothing past the track number",
         48,
         {},
         [](const TrackDetails& d) {
             // Compilation and rating lie within the first 48 bytes and survive even this header;
             // 60 gives 3 stars.
             EXPECT_EQ(d.Compilation, true);
             EXPECT_EQ(d.Rating, 3);
             EXPECT_EQ(d.TrackCount, std::nullopt);
             EXPECT_EQ(d.Year, std::nullopt);
             EXPECT_EQ(d.PlayCount, std::nullopt);
             EXPECT_EQ(d.MediaType, std::nullopt);
         }},
        {"0x9C header: no skip count, media type or artwork",
         0x9C,
         {},
         [](const TrackDetails& d) {
             // 0x9C is 156 bytes, which is enough for the year and the play count but ends before
             // the skip count.
             EXPECT_EQ(d.Year, 2001);
             EXPECT_EQ(d.PlayCount, 5);
             EXPECT_EQ(d.SkipCount, std::nullopt);
             EXPECT_EQ(d.MediaType, std::nullopt);
         }},
        {"211-byte header: the media type does not fit",
         211,
         {},
         [](const TrackDetails& d) {
             // The media type ends at byte 212, so one byte less leaves it unset. A field that
             // fits only in part is not read from the bytes that follow the header.
             EXPECT_EQ(d.SkipCount, 2);
             EXPECT_EQ(d.MediaType, std::nullopt);
         }},
        {"212-byte header: media type, no artwork",
         212,
         {},
         [](const TrackDetails& d) {
             EXPECT_EQ(d.MediaType, 2u);
             EXPECT_EQ(d.ArtworkId, std::nullopt);
         }},
        {"356-byte header: the artwork id", 356, {}, [](const TrackDetails& d) { EXPECT_EQ(d.ArtworkId, 77u); }},
        {"rating above 100 and a compilation byte of 7", 0x184,
         [](ITunesTrack& x) {
             // 101 is the first value past the top rating of 100. It is dropped rather than
             // lowered to 5 stars.
             x.rating = 101;
             x.compilation = 7;
         },
         [](const TrackDetails& d) {
             EXPECT_EQ(d.Rating, std::nullopt);
             EXPECT_EQ(d.Compilation, std::nullopt);
         }},
        {"year 10000, numbers past 2^31; counts are unsigned", 0x184,
         [](ITunesTrack& x) {
             // Years stop at 9999, so this is the first one refused.
             x.year = 10000;
             x.playCount = 0xFFFFFFFFu;
             x.skipCount = 0x80000000u;
             x.discNumber = 0xFFFFFFFFu;
         },
         [](const TrackDetails& d) {
             // The same bit pattern is treated in two ways: 0xFFFFFFFF is kept as a play count,
             // because counts use the full unsigned range, but as a disc number it leaves the
             // field unset.
             EXPECT_EQ(d.Year, std::nullopt);
             EXPECT_EQ(d.PlayCount, 0xFFFFFFFFu);
             EXPECT_EQ(d.SkipCount, 0x80000000u);
             EXPECT_EQ(d.DiscNumber, std::nullopt);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so the out-of-range values of one don't carry over into
        // the next.
        ITunesTrack x = t;
        // Calling an empty `std::function` throws, so the cases without a change must skip the
        // call.
        if (c.change)
            c.change(x);
        ITunesDBOptions options;
        options.mhitHeaderSize = c.headerSize;
        // A 48-byte header leaves the first object unread: the title then comes second.
        x.objects = {{99, QStringLiteral("pad")}, {test::ObjectType::Title, x.title}};
        load({x}, options);
        // A short header or an odd value is no error: the track loads and only the field concerned
        // is missing.
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
        ASSERT_EQ(library.Details.size(), 1u);
        c.check(library.Details[0]);
    }
}

TEST_P(DetailsTest, KindsInAnyLanguageByMediaTypeThenExtension)
{
    const struct {
        const char* kind;
        quint32 mediaType;
        const char* file;
        // 1 is audio, 2 is video and 0 is unknown. A known kind text decides first, then the media
        // type, then the file's extension. So "MPEG audio file" with media type 2 is still 1, and
        // "Fichier audio AAC" with media type 0 gets its 1 from .m4a.
        qint16 expected;
    } cases[] = {
        {"MPEG-Audiodatei", 1, "A.mp3", 1},           // German, music
        {"Fichier audio AAC", 0, "B.m4a", 1},         // French, no media type: the extension
        {"QuickTime Filmdatei", 2, "C.mov", 2},       // German, movie
        {"MPEG-4 ビデオファイル", 0x40, "D.m4v", 2},  // Japanese, TV show
        {"Fichier vidéo MPEG-4", 0x20, "E.mp4", 2},   // music video
        {"Hörbuch", 8, "F.m4b", 1},                   // audio book
        {"Podcast-Video", 6, "G.m4v", 2},             // video podcast: video wins
        {"Unbekannt", 0, "H.mp4", 0},                 // .mp4 alone says nothing
        {"Unbekannt", 0, "I.m4v", 2},
        {"Unbekannt", 0x4000, "J.xyz", 0},   // a ringtone bit, no known extension
        {"MPEG audio file", 2, "K.mp3", 1},  // a known kind text comes first
    };
    std::vector<ITunesTrack> tracks;
    for (const auto& c : cases) {
        // The file name doubles as the title, which lets `kindOf` find each case's track by the
        // name in the table.
        ITunesTrack t = song(QString::fromUtf8(c.file), QString::fromUtf8(c.file));
        t.kind = QString::fromUtf8(c.kind);
        t.mediaType = c.mediaType;
        tracks.push_back(t);
    }
    load(tracks);
    for (const auto& c : cases)
        EXPECT_EQ(kindOf(QString::fromUtf8(c.file)), c.expected) << c.kind << " " << c.file;

    // A load that leaves the details unread still reads the media type for the kind.
    library = Library{};
    // Reads the file that the load above left on disk. Since this call bypasses the fixture's
    // `load`, the library had to be emptied by hand first.
    LoadITunesDBWithoutDetails(root(), library, host, false);
    EXPECT_TRUE(library.Details.empty());
    for (const auto& c : cases)
        EXPECT_EQ(kindOf(QString::fromUtf8(c.file)), c.expected) << "without details: " << c.kind << " " << c.file;

    // A header too short for the media type: the extension alone.
    ITunesDBOptions shortHeader;
    // 156 bytes end before the media type, which needs 212.
    shortHeader.mhitHeaderSize = 0x9C;
    load(tracks, shortHeader);
    EXPECT_EQ(kindOf(QStringLiteral("C.mov")), 2);
    // This one was 2 above, by its media type of 0x20. With that out of reach only .mp4 is left,
    // which doesn't tell audio from video, so the kind falls to 0.
    EXPECT_EQ(kindOf(QStringLiteral("E.mp4")), 0);
    EXPECT_EQ(kindOf(QStringLiteral("F.m4b")), 1);
}

TEST_P(DetailsTest, PlaylistsNameTracksByIdInOrder)
{
    std::vector<ITunesTrack> tracks = {song("a"), song("b"), song("c")};
    // The ids are neither in order nor equal to positions, and the last has its top bit set. A
    // reader that took ids for indexes, or compared them as signed numbers in one place and
    // unsigned in another, would fail here.
    tracks[0].id = 500;
    tracks[1].id = 7;
    tracks[2].id = 0x80000001u;
    // The master playlist names every track and is never listed in the result, so no expected
    // outline contains "Library".
    ITunesPlaylist master{QStringLiteral("Library"), {500, 7, 0x80000001u}, true};
    // Comes back as "c, a, a": the unknown id is skipped without leaving a gap, the order is kept,
    // and a track named twice appears twice.
    ITunesPlaylist mix{QStringLiteral("Mix ★"), {0x80000001u, 500, 999, 500}};  // 999: no such track
    ITunesPlaylist smart{QStringLiteral("Top"), {7}, false, false, true};
    ITunesPlaylist empty{QStringLiteral("Empty"), {}};
    ITunesPlaylist casts{QStringLiteral("Podcasts"), {7, 500}, false, true, false, true};
    ITunesPlaylist onlyInPodcastList{QStringLiteral("Old"), {7}};
    ITunesPlaylist folder{QStringLiteral("Folder"), {}};
    folder.folder = true;  // a folder is no podcast list

    const struct Case {
        const char* name;
        // Sets in the order they are written to the file. One set supplies all the playlists and
        // sets are never merged: a type 3 wins over a type 2 wherever it stands, and without a
        // type 3 the first type 2 is taken.
        std::vector<ITunesPlaylistSet> sets;
        QStringList expected;
    } cases[] = {
        {"type 2 alone",
         {{2, {master, mix, smart, empty, casts, folder}}},
         {"Mix ★: c, a, a", "Top [smart]: b", "Empty: ", "Podcasts [podcast]: b, a", "Folder: "}},
        {"type 3 first wins", {{3, {master, onlyInPodcastList}}, {2, {master, mix}}}, {"Old: b"}},
        {"type 3 after type 2 wins",
         {{2, {master, mix}}, {3, {master, casts, onlyInPodcastList}}},
         {"Podcasts [podcast]: b, a", "Old: b"}},
        {"type 3 alone", {{3, {master, onlyInPodcastList, casts}}}, {"Old: b", "Podcasts [podcast]: b, a"}},
        {"the first type 2 without a type 3", {{2, {master, smart}}, {2, {master, mix}}}, {"Top [smart]: b"}},
        {"other data sets are passed over", {{4, {master, onlyInPodcastList}}, {2, {mix}}}, {"Mix ★: c, a, a"}},
        {"no playlist set", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ITunesDBOptions options;
        options.playlistSets = c.sets;
        // Without playlist sets, a bare data set of type 4 still follows the tracks, so the reader
        // has to pass over it and finish with no playlists and no error.
        if (c.sets.empty())
            options.afterPlaylists = chunk::mhsd(4, 0x60);
        load(tracks, options);
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
        EXPECT_EQ(playlistOutline(), c.expected);
    }
}

TEST_P(DetailsTest, BrokenPlaylistSectionsKeepWhatWasReadAndSayWhenTheFileEnded)
{
    std::vector<ITunesTrack> tracks = {song("a"), song("b")};
    ITunesDBOptions options;
    options.playlistSets = {{2, {{QStringLiteral("One"), {1, 2}}, {QStringLiteral("Two"), {2}}}}};
    const QByteArray whole = test::iTunesDBBytes(tracks, options);
    // "mhyp" opens each playlist, so its last occurrence is where "Two" begins. The cuts below are
    // measured from there.
    const qsizetype second = whole.lastIndexOf("mhyp");
    // A failed search gives -1, which would silently move every cut to the wrong place.
    ASSERT_GT(second, 0);
    // The same playlists followed by a set of type 3, which wins when it is whole.
    options.playlistSets.push_back({3, {{QStringLiteral("Three"), {2}}, {QStringLiteral("Four"), {1}}}});
    const QByteArray twoSets = test::iTunesDBBytes(tracks, options);
    // The last of four playlists, "Four", inside the set of type 3. A cut 60 bytes into it leaves
    // "Three" whole but its set unfinished, and the result falls back to the complete set of type
    // 2: "One: a, b" and "Two: b".
    const qsizetype fourth = twoSets.lastIndexOf("mhyp");
    ASSERT_GT(fourth, 0);

    const struct Case {
        const char* name;
        QByteArray bytes;
        QStringList errors;
        QStringList playlists;
    } cases[] = {
        {"cut inside the second playlist",
         whole.left(second + 60),
         {"Error 62: Input past end of file"},
         {"One: a, b"}},
        {"cut just before the second playlist",
         whole.left(second),
         {"Error 62: Input past end of file"},
         {"One: a, b"}},
        {"a playlist longer than its set",
         [&] {
             QByteArray b = whole;
             // The playlist's total length is stored 8 bytes into its chunk. 100000 reaches past
             // the end of the set, so "Two" is dropped while "One" stays. No error is expected, as
             // the file itself didn't end early.
             b.replace(second + 8, 4, chunk::le32(100000));
             return b;
         }(),
         {},
         {"One: a, b"}},
        {"both sets whole", twoSets, {}, {"Three: b", "Four: a"}},
        {"cut inside the set of type 3 after a whole one of type 2",
         twoSets.left(fourth + 60),
         {"Error 62: Input past end of file"},
         {"One: a, b", "Two: b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library = Library{};
        host = test::RecordingReaderHost{};
        // The bytes are already built and damaged, so this repeats the steps of `load` instead of
        // calling it, including the reset of both results.
        ASSERT_TRUE(test::writeITunesDBFile(root(), c.bytes));
        detail::loadITunesDBInBlocks(root(), library, host, GetParam());
        EXPECT_EQ(host.errors, c.errors);
        // The tracks come before the playlists in the file, so none of these cuts may cost a
        // track.
        EXPECT_EQ(library.TrackCount, 2);
        EXPECT_EQ(playlistOutline(), c.playlists);
    }
}

TEST_P(DetailsTest, PlayCountsMergeAsTheDeviceShowsThem)
{
    std::vector<ITunesTrack> tracks = {song("a"), song("b"), song("c")};
    tracks[0].playCount = 10;
    tracks[0].skipCount = 1;
    tracks[0].rating = 60;
    tracks[0].lastPlayed = test::macTime(QDate(2019, 5, 1), QTime(12, 0));
    tracks[1].playCount = 3;
    tracks[1].rating = 100;
    const quint32 played = test::macTime(QDate(2021, 7, 4), QTime(20, 15));

    // Plays and skips in the file are added to the database's numbers, while a rating replaces the
    // old one. For the first track under "full entries", 10 + 2 plays give 12, 1 + 3 skips give 4,
    // and a rating of 100 gives 5 stars. The second track's entry has rating 0, which clears its 5
    // stars.
    const struct Case {
        const char* name;
        std::optional<QByteArray> file;
        // One value per track, in file order. Entries are matched to tracks by position, so tracks
        // past the last entry keep their database values and entries past the last track are
        // ignored.
        std::vector<std::optional<qint32>> plays, skips, ratings;
        // A date of 0 in an entry means no new play, so the 2019 date from the database stays; a
        // nonzero one replaces it.
        std::optional<qint64> firstLastPlayed;
    } cases[] = {
        {"no file",
         std::nullopt,
         {10, 3, 0},
         {1, 0, 0},
         {3, 5, std::nullopt},
         localSeconds(QDate(2019, 5, 1), QTime(12, 0))},
        {"full entries",
         test::playCountsBytes({{2, played, 0, 100, 3, 0}, {0, 0, 0, 0, 0, 0}, {1, 0, 0, 40, 0, 0}}),
         {12, 3, 1},
         {4, 0, 0},
         {5, std::nullopt, 2},
         localSeconds(QDate(2021, 7, 4), QTime(20, 15))},
        {"firmware 1.3 entries: plays and dates only",
         test::playCountsBytes({{2, played, 0, 100, 3, 0}, {5, 0, 0, 0, 0, 0}}, 0x0C),
         {12, 8, 0},
         {1, 0, 0},
         {3, 5, std::nullopt},
         localSeconds(QDate(2021, 7, 4), QTime(20, 15))},
        {"16-byte entries: a rating, no skips",
         test::playCountsBytes({{0, 0, 0, 20, 9, 0}}, 0x10),
         {10, 3, 0},
         {1, 0, 0},
         {1, 5, std::nullopt},
         localSeconds(QDate(2019, 5, 1), QTime(12, 0))},
        {"more entries than tracks, a rating out of range",
         test::playCountsBytes({{0, 0, 0, 255, 0, 0}, {}, {}, {4, 0, 0, 0, 0, 0}}),
         {10, 3, 0},
         {1, 0, 0},
         {std::nullopt, std::nullopt, std::nullopt},
         localSeconds(QDate(2019, 5, 1), QTime(12, 0))},
        {"not a Play Counts file",
         QByteArray("mhbd") + QByteArray(200, '\1'),
         {10, 3, 0},
         {1, 0, 0},
         {3, 5, std::nullopt},
         localSeconds(QDate(2019, 5, 1), QTime(12, 0))},
        {"count past the file's end",
         [&] {
             QByteArray b = test::playCountsBytes({{7, 0, 0, 0, 0, 0}});
             // The entry count stands at offset 12. It now claims a million entries where there is
             // one: that one still counts, 10 + 7 = 17, and its rating of 0 clears the stars. The
             // other two tracks are left alone.
             b.replace(12, 4, chunk::le32(1000000));
             return b;
         }(),
         {17, 3, 0},
         {1, 0, 0},
         {std::nullopt, 5, std::nullopt},
         localSeconds(QDate(2019, 5, 1), QTime(12, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `load` rewrites only the database, so a Play Counts file from the case before would
        // otherwise be merged into this one.
        QFile::remove(root() + QStringLiteral("/iPod_Control/iTunes/Play Counts"));
        if (c.file) {
            ASSERT_TRUE(test::writePlayCountsFile(root(), *c.file));
        }
        load(tracks);
        EXPECT_TRUE(host.errors.isEmpty());
        ASSERT_EQ(library.Details.size(), 3u);
        // Details are stored in the order of the tracks in the file, so index i here is
        // `tracks[i]`.
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(library.Details[i].PlayCount, c.plays[i]);
            EXPECT_EQ(library.Details[i].SkipCount, c.skips[i]);
            EXPECT_EQ(library.Details[i].Rating, c.ratings[i]);
        }
        EXPECT_EQ(library.Details[0].LastPlayed, c.firstLastPlayed);
    }
}

}  // namespace
}  // namespace quillet
