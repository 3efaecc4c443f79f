// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The stream the tags of a copy are written through, and what the copy run does when writing
// them fails: on a real full disk (a small tmpfs) a copy is never kept half-tagged.

#include "copy/checked_tag_stream.h"
#include "copy/copy_run.h"
#include "copy/tag_writer.h"

#include "library/library_tree.h"
#include "support/copy_run_rig.h"
#include "support/file_helpers.h"
#include "support/library_builder.h"
#include "support/media_files.h"
#include "support/scoped_fd.h"
#include "support/scoped_mount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <id3v2tag.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <popularimeterframe.h>
#include <tfilestream.h>
#include <tpropertymap.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quillet {
namespace {

using test::filesUnder;
using test::randomBytes;
using test::readFile;
using test::ScopedFd;
using test::writeFile;
using test::writeTone;

// Checks CheckedTagStream on its own first, then the code that writes tags through it. Edits are
// compared with bytes worked out in advance and with the position TagLib's own FileStream ends at;
// after that come reads, failed writes, the values writeTags leaves in a file and a whole copy
// run. Tests reopen files by path, so they judge what reached the file and not what a stream still
// holds. Those that need a full disk mount a small tmpfs and are skipped where that fails.
TagLib::ByteVector vectorOf(const QByteArray& bytes)
{
    // The length is passed because the bytes may hold zeros, at which a plain C string would end.
    return TagLib::ByteVector(bytes.constData(), static_cast<unsigned int>(bytes.size()));
}

TEST(CheckedTagStream, MovesTheFollowingBytesAsTagsGrowAndShrink)
{
    const QByteArray small = randomBytes(100, 1);
    // Larger than the stream moves at once, so that a growth or shrink takes many overlapping pieces.
    const QByteArray large = randomBytes((3 << 20) + 123, 2);
    // Replacing 100 bytes with these 1,572,871 shifts the 3,144,751 bytes behind them by
    // 1,572,771. That is less than their own length, so old and new place overlap and a copy from
    // the front would overwrite bytes not yet moved.
    const QByteArray put = randomBytes((3 << 19) + 7, 3);
    const struct Case {
        const char* name;
        // A reference, to spare copies of the large input; it may only be bound to a named array
        // that outlives the table, never to a temporary.
        const QByteArray& before;
        // Takes the base class so that the same edit can run on our stream and on TagLib's.
        std::function<void(TagLib::IOStream&)> apply;
        QByteArray expected;
    } cases[] = {
        {"grow at the start", small, [](TagLib::IOStream& s) { s.insert("0123456789", 0, 0); },
         QByteArray(small).insert(0, "0123456789")},
        {"grow over part", small, [](TagLib::IOStream& s) { s.insert("abcdefghijklmnopqrst", 10, 5); },
         QByteArray(small).replace(10, 5, "abcdefghijklmnopqrst")},
        {"the same size", small, [](TagLib::IOStream& s) { s.insert("abcde", 10, 5); },
         QByteArray(small).replace(10, 5, "abcde")},
        {"shrink over part", small, [](TagLib::IOStream& s) { s.insert("ab", 10, 30); },
         QByteArray(small).replace(10, 30, "ab")},
        {"grow at the end", small, [](TagLib::IOStream& s) { s.insert("tail", 100, 0); }, small + "tail"},
        {"grow by more than a piece", large, [&](TagLib::IOStream& s) { s.insert(vectorOf(put), 1000, 100); },
         QByteArray(large).replace(1000, 100, put)},
        {"remove more than a piece", large, [](TagLib::IOStream& s) { s.removeBlock(1000, (3 << 19) + 5); },
         QByteArray(large).remove(1000, (3 << 19) + 5)},
        {"remove inside", small, [](TagLib::IOStream& s) { s.removeBlock(3, 4); }, QByteArray(small).remove(3, 4)},
        {"remove past the end", small, [](TagLib::IOStream& s) { s.removeBlock(90, 50); }, small.left(90)},
        {"truncate", small, [](TagLib::IOStream& s) { s.truncate(33); }, small.left(33)},
        {"truncate to more", small, [](TagLib::IOStream& s) { s.truncate(150); }, small + QByteArray(50, '\0')},
        {"write over and past the end", small,
         [](TagLib::IOStream& s) {
             // From the end of 100 bytes this goes to 97, so the six bytes replace the last three
             // and add three: 103 in all.
             s.seek(-3, TagLib::IOStream::End);
             s.writeBlock("123456");
         },
         small.left(97) + "123456"},
    };
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours"));
    const QString taglibs = dir.filePath(QStringLiteral("taglibs"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files start afresh, since the case before has changed them.
        writeFile(ours, c.before);
        writeFile(taglibs, c.before);
        ScopedFd fd(ours);
        ASSERT_GE(fd.fd, 0);
        CheckedTagStream stream(fd.fd);
        ASSERT_TRUE(stream.isOpen());
        ASSERT_FALSE(stream.readOnly());
        c.apply(stream);
        EXPECT_EQ(stream.failure(), 0);
        // Compared inside EXPECT_TRUE so that a failure prints two sizes and not megabytes of
        // noise.
        EXPECT_TRUE(readFile(ours) == c.expected) << readFile(ours).size() << " bytes, not " << c.expected.size();
        // TagLib's readers go on from where its own stream leaves them.
        TagLib::FileStream reference(QFile::encodeName(taglibs).constData());
        // TagLib's stream serves as the measure for the position only; the bytes are judged
        // against the expected array.
        c.apply(reference);
        EXPECT_EQ(stream.tell(), reference.tell());
        EXPECT_EQ(stream.length(), static_cast<long>(c.expected.size()));
    }
}

TEST(CheckedTagStream, ReadsWhatIsThereAndNoFurther)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    const QByteArray bytes = randomBytes(5000, 4);
    writeFile(path, bytes);
    // The stream is handed nothing but the descriptor, so it has to learn from that that it may
    // not write.
    ScopedFd fd(path, O_RDONLY);
    ::lseek(fd.fd, 0, SEEK_END);  // the caller's offset is not the stream's
    CheckedTagStream stream(fd.fd);
    EXPECT_TRUE(stream.readOnly());
    stream.seek(4000);
    // Only 1000 bytes follow position 4000. The request is for 2^40, so a buffer made as large as
    // asked for would take a tebibyte.
    const TagLib::ByteVector block = stream.readBlock(1ul << 40);  // a damaged header's length
    EXPECT_EQ(QByteArray(block.data(), static_cast<qsizetype>(block.size())), bytes.mid(4000));
    EXPECT_EQ(stream.tell(), 5000);
    // Back from 5000 to 4990; the four bytes read next leave the position at 4994.
    stream.seek(-10, TagLib::IOStream::Current);
    EXPECT_EQ(stream.readBlock(4).size(), 4u);
    EXPECT_EQ(stream.tell(), 4994);
    EXPECT_EQ(stream.failure(), 0);
    // The descriptor still stands where lseek put it, while the stream is at 4994: the stream
    // keeps a position of its own.
    EXPECT_EQ(::lseek(fd.fd, 0, SEEK_CUR), 5000);
}

TEST(CheckedTagStream, AFailedWriteIsRecorded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("full"))));
    // Of the 64 KiB the file takes 56, so at most 8 are free and the 32 KiB the cases add cannot
    // fit. Declared after the temporary directory, the mount is destroyed before it.
    auto mount = test::ScopedMount::tmpfs(dir.filePath(QStringLiteral("full")), 64 * 1024);
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    const QByteArray bytes = randomBytes(56 * 1024, 5);
    const QString path = dir.filePath(QStringLiteral("full/song.mp3"));
    const struct Case {
        const char* name;
        int flags;
        std::function<void(TagLib::IOStream&)> apply;
        // The errno value that failure() has to report.
        int error;
    } cases[] = {
        {"insert on a full disk", O_RDWR,
         [](TagLib::IOStream& s) { s.insert(TagLib::ByteVector(32 * 1024, 't'), 0, 0); }, ENOSPC},
        {"write past the end of a full disk", O_RDWR,
         [](TagLib::IOStream& s) {
             s.seek(0, TagLib::IOStream::End);
             s.writeBlock(TagLib::ByteVector(32 * 1024, 't'));
         },
         ENOSPC},
        {"write to a read-only descriptor", O_RDONLY, [](TagLib::IOStream& s) { s.writeBlock("x"); }, EBADF},
        {"seek before the start", O_RDWR, [](TagLib::IOStream& s) { s.seek(-1, TagLib::IOStream::Beginning); }, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, bytes);
        ScopedFd fd(path, c.flags);
        ASSERT_GE(fd.fd, 0);
        CheckedTagStream stream(fd.fd);
        c.apply(stream);
        EXPECT_EQ(stream.failure(), c.error);
        // Nothing more is written once a write failed.
        stream.clear();
        // Overwriting five bytes at the start needs no new room even on the full disk, so it is
        // the recorded failure that must hold this write back, and clear() must not have wiped it.
        stream.seek(0);
        stream.writeBlock("later");
        EXPECT_EQ(stream.failure(), c.error);
        // Also shows that the failed insert at 0 did not get as far as putting its own bytes over
        // the start.
        EXPECT_EQ(readFile(path).left(5), bytes.left(5));
    }
}

/// The values of `key` in the tags of an MP3 or M4A file.
std::vector<std::string> propertyValues(const QString& path, const char* key)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::PropertyMap properties;
    // The suffix alone picks the reader; whatever does not end in .mp3 is opened as MP4.
    if (path.endsWith(QStringLiteral(".mp3")))
        properties = TagLib::MPEG::File(name.constData()).properties();
    else
        properties = TagLib::MP4::File(name.constData()).properties();
    std::vector<std::string> values;
    // Indexing a key that is absent gives an empty list, so a missing tag comes back as no values
    // and not as an error.
    for (const TagLib::String& value : properties[key])
        values.push_back(value.to8Bit(true));
    return values;
}

// ID3v2.4 separates the values of a text frame with NUL, so a NUL left in a title would split it
// in two. The expected texts have it dropped, with the parts joined.
TEST(TagValues, ANulInATextGivesOneValueAndTheLargestPlayCountStays)
{
    QTemporaryDir dir;
    TrackDetails details;
    // The largest 32-bit unsigned number; passed through a signed 32-bit int it would turn into
    // -1.
    details.PlayCount = 4294967295u;
    // The length counts the NUL (5 + 1 + 3); without it the text would end at "Synth".
    details.Genre = QString::fromUtf8("Synth\0pop", 9);
    for (const char* ext : {"mp3", "m4a"}) {
        SCOPED_TRACE(ext);
        const QString path = dir.filePath(QStringLiteral("song.") + QLatin1String(ext));
        ASSERT_NO_FATAL_FAILURE(writeTone(path));
        const TagValues values{QString::fromUtf8("Dancing\0Queen", 13),
                               QString::fromUtf8("\0ABBA", 5),
                               QStringLiteral("Arrival"),
                               1,
                               &details,
                               {}};
        {
            // The inner block closes the descriptor before the file is read back by name.
            ScopedFd fd(path);
            ASSERT_EQ(writeTags(fd.fd, QLatin1String(ext), values), TagOutcome::Tagged);
        }
        EXPECT_EQ(propertyValues(path, "TITLE"), std::vector<std::string>{"DancingQueen"});
        EXPECT_EQ(propertyValues(path, "ARTIST"), std::vector<std::string>{"ABBA"});
        EXPECT_EQ(propertyValues(path, "GENRE"), std::vector<std::string>{"Synthpop"});
        const QByteArray name = QFile::encodeName(path);
        if (QLatin1String(ext) == u"mp3") {
            TagLib::MPEG::File f(name.constData());
            ASSERT_TRUE(f.ID3v2Tag());
            const auto frames = f.ID3v2Tag()->frameList("POPM");
            ASSERT_EQ(frames.size(), 1u);
            // A cast to a reference throws if the frame is of another type, so the test fails
            // instead of following a null pointer.
            const auto& popm = dynamic_cast<TagLib::ID3v2::PopularimeterFrame&>(*frames.front());
            EXPECT_EQ(popm.counter(), 4294967295u);
        } else {
            TagLib::MP4::File f(name.constData());
            ASSERT_TRUE(f.tag());
            // An M4A file keeps the count as text in a free-form item, so it is compared digit by
            // digit.
            EXPECT_EQ(f.tag()->item("----:com.apple.iTunes:PLAYCOUNT").toStringList().toString().to8Bit(),
                      "4294967295");
        }
    }
}

TEST(TaggedCopyOnAFullDisk, IsTheIPodsFileAsItIsNeverACutOne)
{
    for (const char* ext : {"mp3", "m4a"}) {
        SCOPED_TRACE(ext);
        // A new rig for each format, so that no library, prompt or summary carries over.
        test::CopyRunRig rig;
        const QString source = rig.root + QStringLiteral("/iPod_Control/Music/F00/SONG.") + QLatin1String(ext);
        ASSERT_TRUE(QDir().mkpath(rig.dest) && QDir().mkpath(QFileInfo(source).path()));
        ASSERT_NO_FATAL_FAILURE(writeTone(source));
        const QByteArray original = readFile(source);

        // Room for the untagged copy and a page more; a title of 64 KiB makes the tagged one too
        // large for it.
        const qint64 page = 4096;
        // Rounds the size up to whole pages, as tmpfs hands out space by the page, then adds one.
        // A file of 10,000 bytes gets 12,288 + 4,096 = 16,384. Less than two pages are thus spare,
        // against a title of 65,536 bytes.
        auto mount = test::ScopedMount::tmpfs(rig.dest, (original.size() + page - 1) / page * page + page);
        if (!mount.ok())
            GTEST_SKIP() << mount.reason().toStdString();

        TrackRecord track = test::makeTrack(QString(64 * 1024, QLatin1Char('x')), 1, 1, original.size());
        track.Path = TrackPath(source);
        test::addTrack(rig.library, QStringLiteral("Abba"), QStringLiteral("Gold"), track);
        rig.options.boxes = NamingBoxes{};
        rig.options.writeTags = true;
        rig.showAndTickAll();
        rig.run->cmdCopy_Click(rig.options);

        // Failed tagging does not fail the run: the track counts as copied, and under keptOwnTags
        // instead of tagged.
        EXPECT_EQ(rig.prompter.texts(), QStringList{QStringLiteral("Copy completed!")});
        const CopyRunSummary& summary = rig.run->lastRun();
        EXPECT_EQ(summary.copiedFiles, 1);
        EXPECT_EQ(summary.tagged, 0);
        EXPECT_EQ(summary.keptOwnTags, 1);
        EXPECT_TRUE(copyRunSummaryLine(summary).contains(QStringLiteral(", 1 files kept their own tags")))
            << copyRunSummaryLine(summary).toStdString();
        const QStringList files = filesUnder(rig.dest);
        // Exactly one file, so no partly tagged attempt is left beside the copy.
        ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
        // The name is taken from the listing because the title is far longer than a Linux file
        // name can be.
        const QByteArray copy = readFile(rig.dest + QLatin1Char('/') + files.front());
        EXPECT_TRUE(copy == original) << copy.size() << " bytes, not the iPod's " << original.size();
    }
}

}  // namespace
}  // namespace quillet
