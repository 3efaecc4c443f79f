// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/read_only_tag_stream.h"

#include "support/file_helpers.h"
#include "support/media_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <id3v2tag.h>
#include <mpegfile.h>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace quillet {
namespace {

// Checks that TagLib can read tags through a ReadOnlyTagStream on an open descriptor while no
// change reaches the file, and that a stop flag cuts reading short. The stream records why it
// refused in failure(), an errno value that stays 0 until something is refused. Both tests open
// and close the descriptor themselves.
TEST(ReadOnlyTagStream, ReadsTagsAndRefusesEveryChange)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/a.mp3");
    ASSERT_NO_FATAL_FAILURE(test::writeTone(path, {QStringLiteral("title=Kept")}));
    const QByteArray before = test::readFile(path);

    // Opened for writing, so that only the stream stands between TagLib and the file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        ReadOnlyTagStream stream(fd);
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance());
        ASSERT_TRUE(file.isValid());
        EXPECT_EQ(file.tag()->title(), TagLib::String("Kept"));
        EXPECT_TRUE(file.readOnly());
        file.tag()->setTitle("Changed, and much longer than before, so the tag must grow");
        EXPECT_FALSE(file.save());
        EXPECT_EQ(stream.failure(), 0);  // TagLib asked first and wrote nothing

        // Called directly on the stream, past TagLib's own readOnly() check, so the stream itself
        // has to refuse.
        stream.writeBlock(TagLib::ByteVector("xx"));
        EXPECT_EQ(stream.failure(), EROFS);
        stream.insert(TagLib::ByteVector("yy"), 0, 0);
        stream.removeBlock(0, 10);
        stream.truncate(0);
    }
    ::close(fd);
    EXPECT_EQ(test::readFile(path), before);
}

TEST(ReadOnlyTagStream, AStopMakesTheFileLookEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/a.bin");
    test::writeFile(path, test::randomBytes(4096, 1));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::atomic<bool> stop{false};
    ReadOnlyTagStream stream(fd, {}, &stop);
    EXPECT_EQ(stream.readBlock(100).size(), 100u);
    EXPECT_EQ(stream.length(), 4096);
    // The flag is looked at on each call, not only at construction. Only 100 of the 4096 bytes
    // were read before, so the empty block that follows is not the end of the file.
    stop = true;
    EXPECT_EQ(stream.readBlock(100).size(), 0u);
    EXPECT_EQ(stream.length(), 0);
    EXPECT_EQ(stream.failure(), ECANCELED);
    ::close(fd);
}

}  // namespace
}  // namespace quillet
