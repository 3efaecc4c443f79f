// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/special_files.h"

#include "support/file_helpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::test {

// Puts FIFOs into a directory tree, records such a tree without opening them, and frees work that
// blocks on one. makeFifo clears the path first, since mkfifo refuses an existing name; unlink's
// result is ignored because an absent path is fine and a leftover one makes mkfifo fail.
// specialTreeSnapshot returns a map that can be compared before and after work run through
// runWithoutHanging.
void makeFifo(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (QFileInfo(path).isDir()) {
        ASSERT_TRUE(QDir(path).removeRecursively()) << native.constData();
    }
    ::unlink(native.constData());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << native.constData();
    ASSERT_EQ(::mkfifo(native.constData(), 0600), 0) << native.constData();
}

std::map<QString, QString> specialTreeSnapshot(const QString& root)
{
    std::map<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        // lstat examines the entry itself, so a symbolic link is recorded as special instead of
        // being followed.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            entries[path] = QStringLiteral("gone");
            continue;
        }
        if (S_ISDIR(info.st_mode))
            continue;
        if (!S_ISREG(info.st_mode)) {
            // Only the type bits are kept, printed in octal: a FIFO, 0010000 on Linux, becomes
            // "special 10000".
            entries[path] = QStringLiteral("special %1").arg(info.st_mode & S_IFMT, 0, 8);
            continue;
        }
        const QFileInfo file(path);
        entries[path] =
            QStringLiteral("%1 %2 %3")
                .arg(file.size())
                .arg(file.lastModified().toMSecsSinceEpoch())
                .arg(QString::fromLatin1(QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1).toHex()));
    }
    return entries;
}

void runWithoutHanging(const std::function<void()>& work, const QStringList& fifos)
{
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::minutes(2)) == std::future_status::ready) {
        done.get();
        return;
    }
    // A future from std::async waits for its thread when destroyed, so returning here would hang
    // too; the reader must be released first.
    ADD_FAILURE() << "still waiting after two minutes: stuck on a FIFO";
    // Repeated because released work may block again on another FIFO.
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        for (const QString& fifo : fifos) {
            // Opens only while a reader waits on the FIFO; closing at once gives it the end of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    done.get();
}

}  // namespace quillet::test
