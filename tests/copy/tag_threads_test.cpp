// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// A copy run with "Write tags" tags thousands of files one after another: the thread that does
// the tagging beside the run is kept from one file to the next instead of being started for each.

#include "copy/tag_step.h"
#include "copy/tag_worker.h"
#include "copy/tag_writer.h"
#include "support/media_files.h"
#include "support/scoped_fd.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <fileref.h>
#include <gtest/gtest.h>
#include <tpropertymap.h>

namespace quillet {
namespace {

/// The ids of the process's threads as the kernel lists them now.
QSet<QString> threadIds()
{
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.begin(), ids.end());
}

TEST(TagThreads, TaggingsInARowAreDoneByOneThreadKeptBetweenThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tone = dir.filePath(QStringLiteral("tone.mp3"));
    ASSERT_NO_FATAL_FAILURE(test::writeTone(tone));
    TagWorker worker;  // as the copy run keeps one
    const QSet<QString> before = threadIds();
    QSet<QString> seen;  // every thread that was there while a tagging ran
    constexpr int kTaggings = 20;
    for (int i = 0; i < kTaggings; ++i) {
        SCOPED_TRACE(i);
        const QString path = dir.filePath(QStringLiteral("song%1.mp3").arg(i));
        ASSERT_TRUE(QFile::copy(tone, path));
        const TagValues values{
            QStringLiteral("Song %1").arg(i), QStringLiteral("Artist"), QStringLiteral("Album"), i + 1, nullptr, {}};
        std::optional<TagOutcome> outcome;
        {
            test::ScopedFd fd(path);
            ASSERT_GE(fd.fd, 0);
            outcome = writeTagsWhileWaiting(worker, fd.fd, QStringLiteral("mp3"), values, [&] {
                seen.unite(threadIds());
                return true;
            });
        }
        ASSERT_EQ(outcome, TagOutcome::Tagged);
        TagLib::FileRef file(QFile::encodeName(path).constData());
        ASSERT_FALSE(file.isNull());
        EXPECT_EQ(QString::fromStdString(file.file()->properties()["TITLE"].toString().to8Bit(true)), values.title);
    }
    // Only the worker's one thread is new; a thread started per tagging would show up twenty
    // times.
    EXPECT_EQ((seen - before).size(), 1) << "new threads: " << (seen - before).size();
}

}  // namespace
}  // namespace quillet
