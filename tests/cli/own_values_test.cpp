// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Each track's own values on an iPod whose artists and albums differ only in letter case: the
// lists, the TSV listing and the folders show the merged group's name, while `list --json` and
// the tags that `copy --tags` writes carry what the database says of each track, as libgpod
// reads it.

#include "library/library_tree.h"
#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/gpod_rich_fixture.h"
#include "support/media_files.h"
#include "support/tag_reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <fileref.h>
#include <gtest/gtest.h>
#include <tpropertymap.h>
#include <vector>

namespace quillet {
namespace {

using test::CliRun;
using test::GpodFormat;
using test::runQuilletCli;
using test::tagOf;

// Turns the database's colon-separated path into a local one. `replace` edits in place, so it
// works on a copy of the argument. The path's leading colon supplies the slash after `root`:
// `:iPod_Control:Music:F01:DQ01.mp3` becomes `<root>/iPod_Control/Music/F01/DQ01.mp3`.
QString pathOn(const QString& root, const QString& ipodPath)
{
    return root + QString(ipodPath).replace(QLatin1Char(':'), QLatin1Char('/'));
}

/// One track of the case-variant library.
test::RichGpodTrack track(const char* title, const char* artist, const char* album, int number, const char* file,
                          const char* genre = "", const char* composer = "", const char* albumArtist = "")
{
    test::RichGpodTrack t;
    t.title = QString::fromUtf8(title);
    t.artist = QString::fromUtf8(artist);
    t.album = QString::fromUtf8(album);
    t.trackNumber = number;
    t.genre = QString::fromUtf8(genre);
    t.composer = QString::fromUtf8(composer);
    t.albumArtist = QString::fromUtf8(albumArtist);
    t.ipodPath = QStringLiteral(":iPod_Control:Music:F01:") + QString::fromUtf8(file);
    // The file type follows the extension, so `.mp3` names become MPEG tracks and the `.m4a` names
    // used here become AAC.
    t.filetype = QString::fromUtf8(file).endsWith(QLatin1String(".mp3")) ? QStringLiteral("MPEG audio file")
                                                                         : QStringLiteral("AAC audio file");
    t.size = 1000;
    t.durationMs = 1000;
    return t;
}

// Runs each test once per database layout. `SetUp` writes the library, reads it back through
// libgpod into `reference`, then puts a real audio file at every track's path. The tests take
// their expected values from `reference`, not from `library`, so they compare the program with
// what the database holds after writing.
class CliOwnValues : public ::testing::TestWithParam<GpodFormat> {
  protected:
    void SetUp() override
    {
        // A skip or a failed assertion in `SetUp` keeps the test body from running, so the tests
        // can rely on `reference` being filled.
        if (!test::gpodAvailable())
            GTEST_SKIP() << "built without libgpod";
        ASSERT_TRUE(m_dir.isValid());
        // Two spellings of one artist, each with two spellings of one album, and a second pair
        // of artists; the texts beside them differ in case too, and are every track's own.
        library.tracks = {
            track("Dancing Queen", "ABBA", "Gold", 1, "DQ01.mp3", "Pop", "Andersson", "ABBA"),
            track("Waterloo", "Abba", "Gold", 2, "WL02.m4a", "pop", "", "Abba"),
            track("Mamma Mia", "ABBA", "gold", 3, "MM03.mp3", "Pop", "ANDERSSON"),
            track("SOS", "Abba", "gold", 4, "SO04.m4a", "POP", "Ulvaeus"),
            track("Carnival", "Natalie Merchant", "Tigerlily", 1, "CA05.mp3", "Folk"),
            track("Jealousy", "natalie merchant", "tigerlily", 2, "JE06.m4a", "folk", "", "natalie merchant"),
            track("Wonder", "Natalie Merchant", "Tigerlily", 3, "WO07.mp3", "Folk"),
        };
        // The indices count from 0 in `library.tracks`. They run backwards so that a listing in
        // library order cannot pass for one in playlist order.
        library.playlists = {{QStringLiteral("Mix"), {6, 5, 4, 3, 2, 1, 0}}};
        // The writer returns its error text, and an empty string means success.
        ASSERT_EQ(test::writeRichGpodLibrary(root, GetParam(), library), QString());
        QString error;
        reference = test::readGpodLibrary(root, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(reference.tracks.size(), library.tracks.size());
        // The files go in after the database and carry "stale" texts that no track in the database
        // has, so a copy showing the database's value must have been retagged.
        // `ASSERT_NO_FATAL_FAILURE` is needed because a fatal failure inside a helper only leaves
        // that helper, and the loop would otherwise carry on.
        for (const test::RichGpodTrack& t : library.tracks)
            ASSERT_NO_FATAL_FAILURE(
                test::writeTone(pathOn(root, t.ipodPath),
                                {QStringLiteral("artist=stale artist"), QStringLiteral("album=stale album"),
                                 QStringLiteral("genre=stale genre"), QStringLiteral("composer=stale composer"),
                                 QStringLiteral("album_artist=stale album artist")}));
    }

    // Must stay above `root` and `dest`: members are initialised in declaration order, and both
    // initialisers call `m_dir.path()`.
    QTemporaryDir m_dir;
    QString root = m_dir.path() + QStringLiteral("/ipod");
    QString dest = m_dir.path() + QStringLiteral("/dest");
    test::RichGpodLibrary library;
    test::RichGpodLibrary reference;  // what libgpod reads of each track
};

TEST_P(CliOwnValues, ListJsonGivesEachTrackItsOwnValuesAndTsvTheMergedNames)
{
    const CliRun json = runQuilletCli({QStringLiteral("list"), QStringLiteral("--json"), root});
    ASSERT_EQ(json.status, 0) << json.err.constData();
    // Keyed by local path, which is distinct for every track, while artist and album repeat across
    // the group.
    QHash<QString, QJsonObject> byPath;
    for (const QByteArray& line : json.out.split('\n'))
        if (!line.isEmpty()) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            byPath.insert(o.value(QLatin1String("path")).toString(), o);
        }
    // Two lines with the same path would collapse into one entry, so this count catches repeated
    // tracks as well as absent ones.
    ASSERT_EQ(byPath.size(), static_cast<qsizetype>(reference.tracks.size())) << json.out.constData();
    for (const test::RichGpodTrack& t : reference.tracks) {
        SCOPED_TRACE(t.title.toStdString());
        // `value` gives an empty object for an unknown path, so a track that was not listed fails
        // the title check below instead of crashing.
        const QJsonObject o = byPath.value(pathOn(root, t.ipodPath));
        EXPECT_EQ(o.value(QLatin1String("title")).toString(), t.title);
        EXPECT_EQ(o.value(QLatin1String("artist")).toString(), t.artist);
        EXPECT_EQ(o.value(QLatin1String("album")).toString(), t.album);
        // A key that is left out reads as an empty string, which equals libgpod's empty value for
        // a track without an album artist.
        EXPECT_EQ(o.value(QLatin1String("album_artist")).toString(), t.albumArtist);
        EXPECT_EQ(o.value(QLatin1String("genre")).toString(), t.genre);
        EXPECT_EQ(o.value(QLatin1String("composer")).toString(), t.composer);
    }

    // The TSV listing is the tree: one artist and one album per group, whatever the tracks spell.
    const CliRun tsv = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), root});
    ASSERT_EQ(tsv.status, 0) << tsv.err.constData();
    QHash<QString, QSet<QString>> spellingsOfGroup;  // lower-cased artist / album -> the names listed
    int rows = 0;
    // `mid(1)` drops the header row. The empty piece after the last line break is skipped inside
    // the loop.
    for (const QByteArray& line : tsv.out.split('\n').mid(1)) {
        if (line.isEmpty())
            continue;
        ++rows;
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        // Fatal, because the lines below index into `fields`.
        ASSERT_EQ(fields.size(), 7) << line.constData();
        // Each row is filed under its lower-cased artist and again under artist/album, with the
        // spelling as listed. Rows saying `ABBA` and `Abba` would both land under `abba` and make
        // that set two names large, which the final loop reports.
        spellingsOfGroup[fields[0].toLower()].insert(fields[0]);
        spellingsOfGroup[fields[0].toLower() + QLatin1Char('/') + fields[1].toLower()].insert(fields[1]);
    }
    // Merging groups must not drop tracks: all seven keep a row of their own.
    EXPECT_EQ(rows, 7);
    // The four keys are `abba`, `abba/gold`, `natalie merchant` and `natalie merchant/tigerlily`.
    EXPECT_EQ(spellingsOfGroup.size(), 4) << tsv.out.constData();
    for (auto it = spellingsOfGroup.cbegin(); it != spellingsOfGroup.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << tsv.out.constData();
}

TEST_P(CliOwnValues, PlaylistsJsonNamesEachTrackByItsOwnValues)
{
    const CliRun run = runQuilletCli({QStringLiteral("playlists"), QStringLiteral("--json"), root});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    // Fatal, because element 0 is used next and the output is later parsed as one JSON document,
    // which holds only for a single playlist.
    ASSERT_EQ(reference.playlists.size(), 1u);
    QStringList expected;
    for (const int index : reference.playlists[0].tracks) {
        const test::RichGpodTrack& t = reference.tracks[static_cast<size_t>(index)];
        expected << t.artist + QStringLiteral(" / ") + t.album + QStringLiteral(" / ") + t.title;
    }
    QStringList listed;
    const QJsonObject playlist = QJsonDocument::fromJson(run.out).object();
    for (const QJsonValue& v : playlist.value(QLatin1String("tracks")).toArray()) {
        const QJsonObject t = v.toObject();
        listed << t.value(QLatin1String("artist")).toString() + QStringLiteral(" / ")
                      + t.value(QLatin1String("album")).toString() + QStringLiteral(" / ")
                      + t.value(QLatin1String("title")).toString();
    }
    // List equality covers order too, so the reversed sequence from `SetUp` has to survive.
    EXPECT_EQ(listed, expected) << run.out.constData();
}

TEST_P(CliOwnValues, TagsCarryEachTracksOwnValuesIntoCopiesInTheMergedFolders)
{
    // Taken before the copy, so the comparison afterwards covers the database and the audio files
    // together.
    const auto before = test::treeSnapshot(root);
    const CliRun run =
        runQuilletCli({QStringLiteral("copy"), root, dest, QStringLiteral("--tags"), QStringLiteral("--yes")});
    ASSERT_EQ(run.status, 0) << run.err.constData() << run.out.constData();
    EXPECT_EQ(test::treeSnapshot(root), before) << "the iPod is never written";

    // The folders are the groups': one artist folder and one album folder in it per group.
    const QStringList copies = test::filesUnder(dest);
    ASSERT_EQ(copies.size(), 7) << copies.join(QLatin1Char('\n')).toStdString();
    // Collects the parent folder of each copy. Without merging, the seven tracks would spread over
    // six artist/album spellings, four for ABBA and two for Natalie Merchant; merged, they share
    // two folders.
    QSet<QString> albumFolders;
    for (const QString& copy : copies)
        albumFolders.insert(QFileInfo(copy).path());
    EXPECT_EQ(albumFolders.size(), 2) << copies.join(QLatin1Char('\n')).toStdString();

    for (const test::RichGpodTrack& t : reference.tracks) {
        SCOPED_TRACE(t.title.toStdString());
        // Finds a copy by the end of its name, such as ` Waterloo.m4a`, so the test does not
        // depend on what precedes the title or on which spelling the folders took. The leading
        // space keeps a title from matching the tail of a longer word.
        const QString suffix = QStringLiteral(" ") + t.title + QLatin1Char('.') + QFileInfo(t.ipodPath).suffix();
        QString copy;
        for (const QString& c : copies)
            if (c.endsWith(suffix))
                copy = dest + QLatin1Char('/') + c;
        // Stops here rather than reading tags from an empty path.
        ASSERT_FALSE(copy.isEmpty()) << copies.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(tagOf(copy, "TITLE"), t.title);
        EXPECT_EQ(tagOf(copy, "ARTIST"), t.artist);
        EXPECT_EQ(tagOf(copy, "ALBUM"), t.album);
        // Every track has an artist, album and genre, so these are compared directly, with no
        // fallback to the stale text.
        EXPECT_EQ(tagOf(copy, "GENRE"), t.genre);
        // A value the database does not have leaves the file's own.
        EXPECT_EQ(tagOf(copy, "COMPOSER"), t.composer.isEmpty() ? QStringLiteral("stale composer") : t.composer);
        // "Waterloo" must read `Abba` here, while "Mamma Mia" has no album artist and keeps `stale
        // album artist`.
        EXPECT_EQ(tagOf(copy, "ALBUMARTIST"),
                  t.albumArtist.isEmpty() ? QStringLiteral("stale album artist") : t.albumArtist);
    }
}

// Runs every `CliOwnValues` test for both layouts.
INSTANTIATE_TEST_SUITE_P(Layouts, CliOwnValues, ::testing::Values(GpodFormat::ITunesDB, GpodFormat::NanoSQLite),
                         [](const ::testing::TestParamInfo<GpodFormat>& param) {
                             // The returned text becomes the last part of the test's name, so it
                             // must be unique per layout and hold only letters, digits and
                             // underscores.
                             return param.param == GpodFormat::ITunesDB ? "ClassicITunesDB" : "NanoSQLite";
                         });

}  // namespace
}  // namespace quillet
