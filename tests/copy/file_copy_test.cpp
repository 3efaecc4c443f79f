// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/chunked_copy.h"
#include "copy/file_copy.h"
#include "copy/scratch_file.h"
#include "copy/scratch_registry.h"

#include "support/scoped_mount.h"

#include "support/file_helpers.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace quillet {
namespace {

using test::randomBytes;
using test::readFile;
using test::writeFile;

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

struct Dirs {
    QTemporaryDir dir;
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
};

TEST(SmallFileCopy, CopiesAndReplacesThroughATemporaryFile)
{
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "hidden named temporary");
        Dirs d;
        ASSERT_TRUE(QDir().mkpath(d.path("out")));
        const QByteArray data = randomBytes(5 * 1024 * 1024 + 17, 1);
        writeFile(d.path("song.mp3"), data);
        EXPECT_FALSE(copyFileViaTemporary(d.path("song.mp3"), d.path("out/Song.mp3"), unnamed));
        EXPECT_EQ(readFile(d.path("out/Song.mp3")), data);

        writeFile(d.path("empty"), {});
        EXPECT_FALSE(copyFileViaTemporary(d.path("empty"), d.path("out/Song.mp3"), unnamed));
        EXPECT_EQ(readFile(d.path("out/Song.mp3")), QByteArray());
        EXPECT_EQ(entries(d.path("out")), QStringList{"Song.mp3"});
        EXPECT_EQ(QFileInfo(d.path("out/Song.mp3")).permissions() & QFile::WriteOwner, QFile::WriteOwner);
    }
}

TEST(SmallFileCopy, ReportsTheProgramsErrorNumbers)
{
    Dirs d;
    ASSERT_TRUE(QDir().mkpath(d.path("out/taken/inside")));
    writeFile(d.path("song.mp3"), "abc");
    struct Case {
        const char* name;
        QString source;
        QString destination;
        int number;
    };
    const Case cases[] = {
        {"missing file", d.path("gone.mp3"), d.path("out/x.mp3"), ErrorNumber::FileNotFound},
        {"missing folder", d.path("F12/gone.mp3"), d.path("out/x.mp3"), ErrorNumber::PathNotFound},
        {"destination folder missing", d.path("song.mp3"), d.path("nowhere/x.mp3"), ErrorNumber::PathNotFound},
        {"name held by a folder", d.path("song.mp3"), d.path("out/taken"), ErrorNumber::PermissionDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(copyFileViaTemporary(c.source, c.destination, true).number, c.number);
        EXPECT_EQ(copyFileViaTemporary(c.source, c.destination, false).number, c.number);
    }
    EXPECT_EQ(entries(d.path("out")), QStringList{"taken"});
}

TEST(SmallFileCopy, FullDiskLeavesNothingAndRetrySucceedsOnceThereIsRoom)
{
    Dirs d;
    ASSERT_TRUE(QDir().mkpath(d.path("full")));
    auto mount = test::ScopedMount::tmpfs(d.path("full"), 256 * 1024);
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    const QByteArray data = randomBytes(400 * 1024, 2);
    writeFile(d.path("big.mp3"), data);
    writeFile(d.path("full/old.mp3"), "old");
    for (const bool unnamed : {true, false}) {
        const Error error = copyFileViaTemporary(d.path("big.mp3"), d.path("full/old.mp3"), unnamed);
        EXPECT_EQ(error.number, ErrorNumber::DiskFull);
        EXPECT_EQ(error.description, QStringLiteral("Disk full"));
        EXPECT_EQ(entries(d.path("full")), QStringList{"old.mp3"});
        EXPECT_EQ(readFile(d.path("full/old.mp3")), "old");
    }

    writeFile(d.path("small.mp3"), randomBytes(100 * 1024, 3));
    EXPECT_FALSE(copyFileViaTemporary(d.path("small.mp3"), d.path("full/old.mp3")));
    EXPECT_EQ(readFile(d.path("full/old.mp3")), readFile(d.path("small.mp3")));
}

TEST(SmallFileCopy, ReadOnlyDestinationIsPermissionDenied)
{
    Dirs d;
    ASSERT_TRUE(QDir().mkpath(d.path("src")) && QDir().mkpath(d.path("ro")));
    auto mount = test::ScopedMount::readOnlyBind(d.path("src"), d.path("ro"));
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    writeFile(d.path("song.mp3"), "abc");
    EXPECT_EQ(copyFileViaTemporary(d.path("song.mp3"), d.path("ro/song.mp3"), true).number,
              ErrorNumber::PermissionDenied);
    EXPECT_EQ(copyFileViaTemporary(d.path("song.mp3"), d.path("ro/song.mp3"), false).number,
              ErrorNumber::PermissionDenied);
    EXPECT_TRUE(entries(d.path("src")).isEmpty());
}

struct ChunkRecord {
    std::vector<qint64> done;
    int stopAt = -1;  // the callback that asks to stop (0-based)
    ChunkDone callback()
    {
        return [this](qint64 bytes) {
            done.push_back(bytes);
            return static_cast<int>(done.size()) - 1 != stopAt;
        };
    }
};

TEST(NewCopy, MovesTheBarAfterFullChunksOnly)
{
    struct Case {
        qsizetype size;
        std::vector<qint64> progress;
    };
    const Case cases[] = {
        {0, {}}, {999, {}}, {1000, {}}, {1001, {1000}}, {2000, {1000}}, {2500, {1000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Dirs d;
        const QByteArray data = randomBytes(c.size, static_cast<quint32>(c.size));
        writeFile(d.path("source"), data);
        ChunkRecord record;
        const auto result = NewCopy(d.path("source"), d.path("dest.m4v"), 1000, record.callback());
        EXPECT_TRUE(result.Ok);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(record.done, c.progress);
        EXPECT_EQ(readFile(d.path("dest.m4v")), data);
        EXPECT_EQ(entries(d.dir.path()), (QStringList{"dest.m4v", "source"}));
    }
}

TEST(NewCopy, ChunksOfMebibytesLandWhole)
{
    // Chunks that do not end on a page are moved in page-aligned pieces; the copy must still be
    // exact and the bar must still move at every full chunk.
    Dirs d;
    const QByteArray data = randomBytes(7500001, 11);
    writeFile(d.path("source"), data);
    ChunkRecord record;
    const auto result = NewCopy(d.path("source"), d.path("dest"), 3000000, record.callback());
    EXPECT_TRUE(result.Ok);
    EXPECT_EQ(record.done, (std::vector<qint64>{3000000, 6000000}));
    EXPECT_EQ(readFile(d.path("dest")), data);
}

TEST(NewCopy, CancelLeavesTheDestinationUntouched)
{
    Dirs d;
    writeFile(d.path("source"), randomBytes(3000, 9));
    writeFile(d.path("dest.m4v"), "old content");
    ChunkRecord record;
    record.stopAt = 1;  // during the second chunk of three
    const auto result = NewCopy(d.path("source"), d.path("dest.m4v"), 1000, record.callback());
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(record.done, (std::vector<qint64>{1000, 2000}));
    EXPECT_EQ(readFile(d.path("dest.m4v")), "old content");
    // The stopped copy removed its scratch file.
    EXPECT_EQ(entries(d.dir.path()), (QStringList{"dest.m4v", "source"}));
}

TEST(NewCopy, LeftoverTemporaryDoesNotLeakItsTail)
{
    Dirs d;
    ASSERT_TRUE(QDir().mkpath(d.path("tmp")));
    writeFile(d.path("tmp/copy.tmp"), QByteArray(5000, 'X'));
    writeFile(d.path("source"), "short");
    ChunkRecord record;
    EXPECT_TRUE(NewCopy(d.path("source"), d.path("dest"), 1000, record.callback()).Ok);
    EXPECT_EQ(readFile(d.path("dest")), "short");
}

TEST(NewCopy, ErrorsComeBackNumbered)
{
    Dirs d;
    writeFile(d.path("source"), randomBytes(2500, 4));
    ASSERT_TRUE(QDir().mkpath(d.path("taken/inside")));
    ChunkRecord record;
    auto result = NewCopy(d.path("gone"), d.path("dest"), 1000, record.callback());
    EXPECT_EQ(result.error.number, ErrorNumber::FileNotFound);
    result = NewCopy(d.path("F00/gone"), d.path("dest"), 1000, record.callback());
    EXPECT_EQ(result.error.number, ErrorNumber::PathNotFound);
    // The final move meets a folder under the destination name: all data was written first.
    record.done.clear();
    result = NewCopy(d.path("source"), d.path("taken"), 1000, record.callback());
    EXPECT_EQ(result.error.number, ErrorNumber::PermissionDenied);
    EXPECT_EQ(record.done, (std::vector<qint64>{1000, 2000}));
    EXPECT_EQ(entries(d.dir.path()), (QStringList{"source", "taken"}));
}

TEST(NewCopy, FullDiskGivesDiskFullAndNoDestinationFile)
{
    Dirs d;
    ASSERT_TRUE(QDir().mkpath(d.path("full")));
    auto mount = test::ScopedMount::tmpfs(d.path("full"), 512 * 1024);
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    writeFile(d.path("source"), randomBytes(1024 * 1024, 5));
    ChunkRecord record;
    const auto result = NewCopy(d.path("source"), d.path("full/video.m4v"), 100 * 1024, record.callback());
    EXPECT_EQ(result.error.number, ErrorNumber::DiskFull);
    EXPECT_TRUE(entries(d.path("full")).isEmpty());
}

TEST(SourceFile, AByteCountOtherThanTheSizeAtOpenIsAnError)
{
    // The file is cut or grows between opening and copying (a device that vanished, a file
    // still being written): a copy of another length is never a success.
    struct Case {
        const char* name;
        qint64 sizeAfterOpen;
        int number;
        bool chunked;
    };
    const Case cases[] = {
        {"cut, one call", 1000, ErrorNumber::InputPastEndOfFile, false},
        {"grown, one call", 9000, ErrorNumber::PathFileAccessError, false},
        {"cut, in chunks", 1500, ErrorNumber::InputPastEndOfFile, true},
        {"grown, in chunks", 9000, ErrorNumber::PathFileAccessError, true},
        {"cut to nothing, in chunks", 0, ErrorNumber::InputPastEndOfFile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dirs d;
        writeFile(d.path("source"), randomBytes(4000, 6));
        SourceFile source;
        ASSERT_FALSE(source.open(d.path("source")));
        EXPECT_EQ(source.size(), 4000);
        QFile file(d.path("source"));
        ASSERT_TRUE(file.resize(c.sizeAfterOpen));
        CopyError error;
        if (c.chunked) {
            ChunkRecord record;
            error = NewCopy(source, d.path("dest"), -1, 1000, record.callback()).error;
        } else {
            error = copyFileViaTemporary(source, d.path("dest"), nullptr);
        }
        EXPECT_EQ(error.number, c.number);
        EXPECT_EQ(error.side, CopySide::Source);
        EXPECT_EQ(error.path, d.path("source"));
        EXPECT_EQ(entries(d.dir.path()), QStringList{"source"});
    }
}

TEST(ScratchFile, NamedScratchIsRegisteredUntilCommittedAndRemovedByTheRegistry)
{
    Dirs d;
    ASSERT_TRUE(QDir().mkpath(d.path("out")));
    ScratchRegistry registry;
    {
        ScratchFile scratch(&registry);
        ASSERT_FALSE(scratch.create(d.path("out"), d.path("out/Song.mp3"), false));
        ASSERT_TRUE(scratch.isNamed());
        EXPECT_EQ(entries(d.path("out")), QStringList{QFileInfo(scratch.name()).fileName()});
        // What a second Ctrl-C does: every scratch file of the run goes, and every folder it
        // made that is empty, nothing else (a folder it made that holds the user's file stays).
        writeFile(d.path("out/mine.mp3"), "mine");
        const int out = ::open(QFile::encodeName(d.path("out")).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(out, 0);
        ASSERT_EQ(registry.makeFolder(out, "empty", d.path("out/empty")), 0);
        ASSERT_EQ(registry.makeFolder(out, "kept", d.path("out/kept")), 0);
        writeFile(d.path("out/kept/theirs.mp3"), "theirs");
        registry.removeAll();
        ::close(out);
        EXPECT_EQ(entries(d.path("out")), (QStringList{"kept", "mine.mp3"}));
        ASSERT_TRUE(QFile::remove(d.path("out/kept/theirs.mp3")) && QDir().rmdir(d.path("out/kept")));
    }
    ScratchFile scratch(&registry);
    ASSERT_FALSE(scratch.create(d.path("out"), d.path("out/Song.mp3"), false));
    ASSERT_EQ(::write(scratch.fd(), "abc", 3), 3);
    ASSERT_FALSE(scratch.commit(d.path("out/Song.mp3"), false));
    registry.removeAll();  // a committed file is no longer scratch
    EXPECT_EQ(readFile(d.path("out/Song.mp3")), "abc");
    EXPECT_EQ(entries(d.path("out")), (QStringList{"Song.mp3", "mine.mp3"}));
}

TEST(ScratchFile, ACommitThatMustNotReplaceKeepsAFileFoundUnderTheName)
{
    // The run's folders hold only its own names, so there a commit never replaces: a file that
    // another program put under the name meanwhile stays, byte for byte, whichever kind of
    // scratch file (unnamed, or the hidden name of FAT volumes) was to take it.
    for (const bool allowUnnamed : {true, false}) {
        SCOPED_TRACE(allowUnnamed ? "unnamed scratch file" : "hidden-name scratch file");
        Dirs d;
        ASSERT_TRUE(QDir().mkpath(d.path("out")));
        ScratchRegistry registry;
        for (const bool taken : {true, false}) {
            const QString song = d.path(taken ? "out/Taken.mp3" : "out/Free.mp3");
            ScratchFile scratch(&registry);
            ASSERT_FALSE(scratch.create(d.path("out"), song, allowUnnamed));
            ASSERT_EQ(::write(scratch.fd(), "ours", 4), 4);
            if (taken)
                writeFile(song, "theirs");
            const CopyError error = scratch.commit(song, false);
            EXPECT_EQ(error.number, taken ? ErrorNumber::FileAlreadyExists : ErrorNumber::None);
            EXPECT_EQ(readFile(song), taken ? "theirs" : "ours");
        }
        EXPECT_EQ(entries(d.path("out")), (QStringList{"Free.mp3", "Taken.mp3"}));
    }
}

}  // namespace
}  // namespace quillet
