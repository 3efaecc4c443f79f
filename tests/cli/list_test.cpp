// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli list, run as the real program on small iPod folders.

#include "support/cli_runner.h"
#include "support/gpod_fixture.h"
#include "support/itunesdb_writer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace quillet {
namespace {

using test::CliRun;
using test::ITunesDBOptions;
using test::ITunesTrack;
using test::runQuilletCli;

ITunesTrack track(const QString& artist, const QString& album, quint32 number, const QString& title, quint32 size,
                  const QString& kind, const QString& location)
{
    ITunesTrack t;
    t.artist = artist;
    t.album = album;
    t.trackNumber = number;
    t.title = title;
    t.fileSize = size;
    t.kind = kind;
    t.location = location;
    return t;
}

/// Four tracks: a case-variant artist over two albums (one a 3 GB video), a track with no tags
/// and an unknown kind, and names holding the characters the TSV escapes.
std::vector<ITunesTrack> mixedTracks()
{
    return {
        track(QStringLiteral("Ada"), QStringLiteral("Blue"), 1, QStringLiteral("One"), 1536000,
              QStringLiteral("MPEG audio file"), QStringLiteral(":iPod_Control:Music:F00:ONE.mp3")),
        track(QStringLiteral("ADA"), QStringLiteral("Green"), 10, QStringLiteral("Two"), 3000000000u,
              QStringLiteral("MPEG-4 video file"), QStringLiteral(":iPod_Control:Music:F01:TWO.m4v")),
        track({}, {}, 0, {}, 5, QStringLiteral("Podcast"), QStringLiteral(":iPod_Control:Music:F02:X.bin")),
        track(QStringLiteral("Tab\tArtist"), QStringLiteral("Line\nAlbum"), 7, QStringLiteral("back\\slash\r"), 9,
              QStringLiteral("AAC audio file"), QStringLiteral(":iPod_Control:Music:F03:we\\ird.m4a")),
    };
}

class CliList : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString root(const QString& name = QStringLiteral("ipod")) const { return m_dir.filePath(name); }

    QString writeITunesDB(const std::vector<ITunesTrack>& tracks, const ITunesDBOptions& options = {},
                          const QString& name = QStringLiteral("ipod"))
    {
        const QString r = root(name);
        EXPECT_TRUE(test::writeIPodFolder(r, tracks, options));
        return r;
    }

    QTemporaryDir m_dir;
};

TEST_F(CliList, TsvListsTheTreeInItsOrderWithEscapedFields)
{
    const QString r = writeITunesDB(mixedTracks());
    const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), r});
    const QByteArray p = r.toUtf8() + "/iPod_Control/Music/";
    const QByteArray expected = "artist\talbum\ttrack\ttitle\tsize\tkind\tpath\n"
                                "ADA\tBlue\t1\tOne\t1536000\t1\t"
                                + p
                                + "F00/ONE.mp3\n"
                                  "ADA\tGreen\t10\tTwo\t3000000000\t2\t"
                                + p
                                + "F01/TWO.m4v\n"
                                  "UNKNOWN\tUNKNOWN\t0\tUNKNOWN\t5\t0\t"
                                + p
                                + "F02/X.bin\n"
                                  "Tab\\tArtist\tLine\\nAlbum\t7\tback\\\\slash\\r\t9\t1\t"
                                + p + "F03/we\\\\ird.m4a\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, QByteArray());  // no terminal: no status text
    EXPECT_EQ(run.status, 0);
}

/// A field as the TSV shows it: its UTF-8 bytes with \\, \t, \r and \n escaped.
QByteArray tsvEscaped(const QString& text)
{
    QByteArray escaped;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\n':
            escaped += "\\n";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

TEST_F(CliList, TsvOfALargeLibraryIsEveryLineWholeAcrossItsBlocks)
{
    // Several hundred kilobytes of listing, so that lines fall across the blocks it is written
    // in; names mix ASCII with two-, three- and four-byte UTF-8 (a surrogate pair in UTF-16) and
    // put escaped characters before and after them.
    const QString artist = QStringLiteral("Ärtist\tÜber");
    const QString album = QStringLiteral("Albüm\\日本\n");
    std::vector<ITunesTrack> tracks;
    QByteArray expected = "artist\talbum\ttrack\ttitle\tsize\tkind\tpath\n";
    const QByteArray p = root().toUtf8() + "/iPod_Control/Music/";
    for (int i = 1; i <= 4000; ++i) {
        const QString title = i % 3 == 0 ? QStringLiteral("Plain song %1 \\ end").arg(i)
                                         : QStringLiteral("Sông %1\t😀 \\x\r%2").arg(i).arg(QString(i % 50, u'é'));
        const QString file =
            QStringLiteral("S%1%2.mp3").arg(i, 5, 10, QLatin1Char('0')).arg(i % 2 ? QStringLiteral("ß") : QString());
        tracks.push_back(track(artist, album, static_cast<quint32>(i), title, 1000000u + static_cast<quint32>(i),
                               QStringLiteral("MPEG audio file"), QStringLiteral(":iPod_Control:Music:F07:") + file));
        expected += tsvEscaped(artist) + '\t' + tsvEscaped(album) + '\t' + QByteArray::number(i) + '\t'
                    + tsvEscaped(title) + '\t' + QByteArray::number(1000000 + i) + "\t1\t" + p + "F07/" + file.toUtf8()
                    + '\n';
    }
    ASSERT_GT(expected.size(), 600 * 1024);
    const QString r = writeITunesDB(tracks);
    const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), r});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, QByteArray());
    ASSERT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected);  // not EXPECT_EQ: a failure would print megabytes
    if (run.out != expected) {
        qsizetype at = 0;
        while (run.out[at] == expected[at])
            ++at;
        ADD_FAILURE() << "first difference at byte " << at << ": "
                      << run.out.mid(std::max<qsizetype>(0, at - 80), 160).constData();
    }
}

TEST_F(CliList, JsonGivesTheCountsAsTheIPodStoresThem)
{
    // The device's counts are unsigned 32-bit fields: the largest are counts, not -1 or nothing.
    std::vector<ITunesTrack> tracks = mixedTracks();
    tracks[0].playCount = 4294967295u;
    tracks[0].skipCount = 2147483648u;
    const QString r = writeITunesDB(tracks);
    const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--json"), r});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    const QByteArray first = run.out.left(run.out.indexOf('\n'));
    EXPECT_TRUE(first.contains("\"title\":\"One\"")) << first.constData();
    EXPECT_TRUE(first.contains(",\"play_count\":4294967295,\"skip_count\":2147483648")) << first.constData();
}

TEST_F(CliList, ListingThatCannotBeWrittenExitsWithOne)
{
    const QString r = writeITunesDB(mixedTracks());
    for (const bool tsv : {true, false}) {
        SCOPED_TRACE(tsv ? "tsv" : "tree");
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(test::quilletCliPath(), tsv ? QStringList{QStringLiteral("list"), QStringLiteral("--tsv"), r}
                                                  : QStringList{QStringLiteral("list"), r});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardError(), "quillet-cli: standard output: No space left on device\n");
    }
}

TEST_F(CliList, ReadableTreeEndsWithTheCounts)
{
    const QString r = writeITunesDB(mixedTracks());
    const CliRun run = runQuilletCli({QStringLiteral("list"), r});
    const QByteArray expected = "ADA\n"
                                "  Blue\n"
                                "      1. One  (audio, 1.4 MB)\n"
                                "  Green\n"
                                "     10. Two  (video, 2.79 GB)\n"
                                "UNKNOWN\n"
                                "  UNKNOWN\n"
                                "         UNKNOWN  (other, 0 KB)\n"
                                "Tab\\tArtist\n"
                                "  Line\\nAlbum\n"
                                "      7. back\\slash\\r  (audio, 0 KB)\n"
                                "3 artists, 4 albums, 4 tracks, 2.79 GB\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, QByteArray());
    EXPECT_EQ(run.status, 0);
}

TEST_F(CliList, FindsTheDatabaseWhateverTheLetterCaseOfItsFolders)
{
    const QString r = writeITunesDB({mixedTracks().front()});
    ASSERT_TRUE(QDir(r).rename(QStringLiteral("iPod_Control"), QStringLiteral("IPOD_CONTROL")));
    ASSERT_TRUE(QDir(r + QStringLiteral("/IPOD_CONTROL")).rename(QStringLiteral("iTunes"), QStringLiteral("ITUNES")));
    const CliRun run = runQuilletCli({QStringLiteral("list"), r});
    EXPECT_EQ(run.out, "Ada\n  Blue\n      1. One  (audio, 1.4 MB)\n1 artist, 1 album, 1 track, 1.4 MB\n");
    EXPECT_EQ(run.status, 0);
}

TEST_F(CliList, ReaderErrorPrintsItsMessageAndTheTracksReadBeforeIt)
{
    std::vector<ITunesTrack> overflowing = mixedTracks();
    overflowing[2].trackNumber = 0x80000000u;  // a track number the reader cannot take

    // Cut inside the first string object of track `n` (from 1): it runs past the end.
    const auto cutInTrack = [](int n) {
        const QByteArray whole = test::iTunesDBBytes(mixedTracks());
        qsizetype at = -1;
        for (int i = 0; i < n; ++i)
            at = whole.indexOf("mhit", at + 1);
        ITunesDBOptions options;
        options.truncateAt = whole.indexOf("mhod", at) + 44;
        return options;
    };
    // Cut where track `n` (from 1) begins: the file ends before the tracks it announced.
    const auto cutBeforeTrack = [](int n, bool compressed) {
        ITunesDBOptions options;
        options.playlistSection = false;
        const QByteArray whole = test::iTunesDBBytes(mixedTracks(), options);
        qsizetype at = -1;
        for (int i = 0; i < n; ++i)
            at = whole.indexOf("mhit", at + 1);
        options.truncateAt = at;
        if (compressed) {
            // The same bytes as one zlib stream, cut three bytes before its end.
            options.truncateAt.reset();
            options.compressed = true;
            options.truncateAt = test::iTunesDBBytes(mixedTracks(), options).size() - 3;
        }
        return options;
    };

    const struct {
        const char* name;
        std::vector<ITunesTrack> tracks;
        ITunesDBOptions options;
        QByteArray error;  // the start of the message on stderr
        int tracksListed;
    } cases[] = {
        {"overflow", overflowing, {}, "Error 6: ", 2},
        {"cut in the third track", mixedTracks(), cutInTrack(3), "Error 9: ", 2},
        {"cut in the first track", mixedTracks(), cutInTrack(1), "Error 9: ", 0},
        {"cut before the fourth track", mixedTracks(), cutBeforeTrack(4, false), "Error 62: ", 3},
        {"compressed, cut short", mixedTracks(), cutBeforeTrack(0, true), "Error 62: ", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString r = writeITunesDB(c.tracks, c.options, QString::fromUtf8(c.name));
        const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), r});
        const QList<QByteArray> lines = run.out.split('\n');
        ASSERT_EQ(lines.size(), c.tracksListed + 2);  // header, tracks, the empty piece after the last \n
        EXPECT_EQ(lines.front(), "artist\talbum\ttrack\ttitle\tsize\tkind\tpath");
        if (c.tracksListed == 2) {
            EXPECT_TRUE(lines[1].startsWith("ADA\tBlue\t1\tOne\t1536000\t")) << lines[1].constData();
            EXPECT_TRUE(lines[2].startsWith("ADA\tGreen\t10\tTwo\t")) << lines[2].constData();
        }
        EXPECT_TRUE(run.err.startsWith("quillet-cli: " + r.toUtf8() + ": " + c.error)) << run.err.constData();
        EXPECT_EQ(run.err.contains("No music found."), c.tracksListed == 0) << run.err.constData();
        EXPECT_EQ(run.status, c.tracksListed == 0 ? 3 : 1);  // nothing loaded, or only a part
    }
}

TEST_F(CliList, ACompressedOnlyIPodListsAsThePlainOne)
{
    const QString plain = writeITunesDB(mixedTracks(), {}, QStringLiteral("plain"));
    ITunesDBOptions packed;
    packed.compressed = true;
    const QByteArray cdb = test::iTunesDBBytes(mixedTracks(), packed);
    const QString besideEmpty = root(QStringLiteral("beside-empty"));
    const QString alone = root(QStringLiteral("alone"));
    ASSERT_TRUE(test::writeITunesCDBFile(besideEmpty, cdb));
    ASSERT_TRUE(test::writeITunesDBFile(besideEmpty, {}));
    ASSERT_TRUE(test::writeITunesCDBFile(alone, cdb));

    const CliRun expected = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), plain});
    ASSERT_EQ(expected.status, 0) << expected.err.constData();
    for (const QString& r : {besideEmpty, alone}) {
        SCOPED_TRACE(r.toStdString());
        const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), r});
        EXPECT_EQ(run.status, 0) << run.err.constData();
        EXPECT_EQ(QString::fromUtf8(run.out).replace(r, QStringLiteral("ROOT")),
                  QString::fromUtf8(expected.out).replace(plain, QStringLiteral("ROOT")));
    }
}

TEST_F(CliList, EmptyLibraryIsNoMusicWithTheHeaderAlone)
{
    ITunesDBOptions announcedNone;
    announcedNone.announcedCount = 0;
    const QString r = writeITunesDB(mixedTracks(), announcedNone);

    const CliRun tsv = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), r});
    EXPECT_EQ(tsv.out, "artist\talbum\ttrack\ttitle\tsize\tkind\tpath\n");
    EXPECT_EQ(tsv.err, "No music found.\n");
    EXPECT_EQ(tsv.status, 0);

    const CliRun readable = runQuilletCli({QStringLiteral("list"), r});
    EXPECT_EQ(readable.out, QByteArray());
    EXPECT_EQ(readable.err, "No music found.\n");
    EXPECT_EQ(readable.status, 0);
}

TEST_F(CliList, MissingTrackDatabaseIsNoIPod)
{
    ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/iPod_Control/iTunes")));
    // A folder in the database's place is no database either.
    ASSERT_TRUE(QDir().mkpath(root(QStringLiteral("folder")) + QStringLiteral("/iPod_Control/iTunes/iTunesDB")));
    const struct {
        QString root;
        const char* what;
    } cases[] = {
        {root(), "no iPod database or music found"},
        {root(QStringLiteral("folder")), "no iPod database or music found"},
        {root(QStringLiteral("absent")), "no such folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), c.root});
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(run.err, "quillet-cli: " + c.root.toUtf8() + ": " + c.what + "\n");
        EXPECT_EQ(run.status, 3);
    }
}

TEST_F(CliList, UsageErrorsExitWithTwo)
{
    const QString r = writeITunesDB(mixedTracks());
    const QStringList cases[] = {
        {QStringLiteral("list")},
        {QStringLiteral("list"), QStringLiteral("--tsv")},
        {QStringLiteral("list"), r, r},
        {QStringLiteral("list"), QStringLiteral("--csv"), r},
        {QStringLiteral("list"), QString()},
        {QStringLiteral("list"), QStringLiteral("--tsv"), QStringLiteral("--json"), r},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = runQuilletCli(args);
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_TRUE(
            run.err.contains("\nusage: quillet-cli list [--tsv | --json] [--from-files] [--unlisted] [--quiet] ROOT\n"))
            << run.err.constData();
        EXPECT_EQ(run.status, 2);
    }
    // After "--" a name that starts with a dash is a ROOT.
    const CliRun dashed = runQuilletCli({QStringLiteral("list"), QStringLiteral("--"), QStringLiteral("--tsv")});
    EXPECT_EQ(dashed.status, 3);
}

TEST_F(CliList, StatusTextShowsOnATerminalOnly)
{
    std::vector<ITunesTrack> tracks = mixedTracks();
    tracks.resize(3);
    const QString r = writeITunesDB(tracks);

    // stderr on a pseudo-terminal, stdout on a pipe.
    test::ProgramSetup setup;
    setup.standardErrorOnTerminal = true;
    const CliRun run =
        test::runProgram(test::quilletCliPath(), {QStringLiteral("list"), QStringLiteral("--tsv"), r}, setup);
    ASSERT_NE(run.status, -1) << "quillet-cli did not finish";
    EXPECT_EQ(run.status, 0);
    const QByteArray& out = run.out;
    const QByteArray& terminal = run.err;

    EXPECT_TRUE(terminal.startsWith("\rPlease wait...\x1b[K")) << terminal.toStdString();
    for (const char* percent : {"33%", "67%", "100%"})
        EXPECT_TRUE(terminal.contains(QByteArray("\rLoading music... ") + percent + "\x1b[K")) << percent;
    EXPECT_TRUE(terminal.endsWith("\r\x1b[K")) << "the status line is wiped at the end";
    EXPECT_EQ(out.count('\n'), 4);
    EXPECT_FALSE(out.contains("Loading"));
}

std::vector<test::GpodTrack> gpodTracks()
{
    std::vector<test::GpodTrack> tracks(2);
    tracks[0].artist = QStringLiteral("Nano Band");
    tracks[0].album = QStringLiteral("Small");
    tracks[0].title = QStringLiteral("First");
    tracks[0].trackNumber = 1;
    tracks[0].size = 1234;
    tracks[0].filetype = QStringLiteral("MPEG audio file");
    tracks[0].ipodPath = QStringLiteral(":iPod_Control:Music:F00:AAAA.mp3");
    tracks[1] = tracks[0];
    tracks[1].title = QStringLiteral("Second");
    tracks[1].trackNumber = 2;
    tracks[1].size = 5678;
    tracks[1].ipodPath = QStringLiteral(":iPod_Control:Music:F01:BBBB.mp3");
    return tracks;
}

TEST_F(CliList, SQLiteLibraryIsReadWhenPresent)
{
    if (!test::gpodAvailable())
        GTEST_SKIP() << "built without libgpod";
    // libgpod writes the nano's SQLite pair beside an empty iTunesDB, which the iTunesDB reader
    // could not read: the listing shows that the SQLite reader was chosen.
    const QString r = root();
    const QString failure = test::writeGpodLibrary(r, test::GpodFormat::NanoSQLite, gpodTracks());
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_EQ(QFile(r + QStringLiteral("/iPod_Control/iTunes/iTunesDB")).size(), 0);

    const QByteArray p = r.toUtf8() + "/iPod_Control/Music/";
    // A trailing slash on ROOT changes nothing, the tracks' paths included.
    for (const QString& typed : {r, r + QStringLiteral("/")}) {
        SCOPED_TRACE(typed.toStdString());
        const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), typed});
        EXPECT_EQ(run.out, "artist\talbum\ttrack\ttitle\tsize\tkind\tpath\n"
                           "Nano Band\tSmall\t1\tFirst\t1234\t1\t"
                               + p
                               + "F00/AAAA.mp3\n"
                                 "Nano Band\tSmall\t2\tSecond\t5678\t1\t"
                               + p + "F01/BBBB.mp3\n");
        EXPECT_EQ(run.err, QByteArray());
        EXPECT_EQ(run.status, 0);
    }
}

TEST_F(CliList, SQLiteFileThatIsNoDatabaseIsAReaderError)
{
    const QString itunes = root() + QStringLiteral("/iPod_Control/iTunes");
    const QString itlp = itunes + QStringLiteral("/iTunes Library.itlp");
    ASSERT_TRUE(QDir().mkpath(itlp));
    for (const QString& name : {itunes + QStringLiteral("/iTunesDB"), itlp + QStringLiteral("/Library.itdb"),
                                itlp + QStringLiteral("/Locations.itdb")}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name.endsWith(QStringLiteral("iTunesDB")) ? QByteArray() : QByteArray(4096, 'x'));
    }
    const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), root()});
    EXPECT_EQ(run.out, "artist\talbum\ttrack\ttitle\tsize\tkind\tpath\n");
    EXPECT_TRUE(run.err.startsWith("quillet-cli: " + root().toUtf8() + ": Error ")) << run.err.constData();
    EXPECT_TRUE(run.err.endsWith("\nNo music found.\n")) << run.err.constData();
    EXPECT_EQ(run.status, 3);  // nothing could be loaded
}

TEST_F(CliList, EmptySQLiteLibraryListsNothing)
{
    if (!test::gpodAvailable())
        GTEST_SKIP() << "built without libgpod";
    // The SQLite reader leaves one empty artist slot when it finds no rows: not a track to list.
    const QString r = root();
    const QString failure = test::writeGpodLibrary(r, test::GpodFormat::NanoSQLite, {});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    for (const bool tsv : {true, false}) {
        const CliRun run = runQuilletCli(tsv ? QStringList{QStringLiteral("list"), QStringLiteral("--tsv"), r}
                                             : QStringList{QStringLiteral("list"), r});
        EXPECT_EQ(run.out, tsv ? QByteArray("artist\talbum\ttrack\ttitle\tsize\tkind\tpath\n") : QByteArray());
        EXPECT_EQ(run.err, "No music found.\n");
        EXPECT_EQ(run.status, 0);
    }
}

}  // namespace
}  // namespace quillet
