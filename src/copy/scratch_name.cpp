// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/scratch_name.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

// Builds the hidden names of scratch files and uses the process id in them to clear out leftovers.
// What scratchFileName writes, parseScratchFileName reads back, so the two must change together.
// removeStaleScratchFiles lists a folder, parses the matching names and unlinks regular files
// whose process is gone.
const QString kScratchPrefix = QStringLiteral(".quillet-");
const QString kScratchSuffix = QStringLiteral(".part");
constexpr qsizetype kNameMaxBytes = 255;

}  // namespace

QString scratchFileName(const QString& folder, const QString& destination, qint64 pid, int attempt)
{
    const QString head = kScratchPrefix + QStringLiteral("%1-%2-").arg(pid).arg(attempt);
    QString name = QFileInfo(destination).fileName();
    // For process 4242 and attempt 0 the head takes 16 bytes and the suffix 5, which leaves 234
    // for the name.
    const qsizetype room = kNameMaxBytes - head.toUtf8().size() - kScratchSuffix.size();
    while (!name.isEmpty() && name.toUtf8().size() > room) {
        // The limit counts UTF-8 bytes but the string holds UTF-16 units: a surrogate pair is
        // dropped whole, then the size is measured again.
        qsizetype cut = name.size() - 1;
        if (cut > 0 && name.at(cut).isLowSurrogate())
            --cut;
        name.truncate(cut);
    }
    return folder + QLatin1Char('/') + head + name + kScratchSuffix;
}

bool parseScratchFileName(const QString& name, qint64& pid)
{
    if (!name.startsWith(kScratchPrefix) || !name.endsWith(kScratchSuffix))
        return false;
    const qsizetype dash = name.indexOf(QLatin1Char('-'), kScratchPrefix.size());
    // The index is -1 without a dash, and equals the prefix length when the process id is empty.
    if (dash <= kScratchPrefix.size())
        return false;
    bool ok = false;
    pid = name.mid(kScratchPrefix.size(), dash - kScratchPrefix.size()).toLongLong(&ok);
    return ok && pid > 0;
}

void removeStaleScratchFiles(int folderFd)
{
    // An O_PATH descriptor cannot be listed, and closedir closes the one it reads, so the folder
    // is opened anew and the caller's stays open.
    const int listed = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    const QByteArray prefix = kScratchPrefix.toLatin1();
    const qint64 self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), static_cast<size_t>(prefix.size())) != 0)
            continue;
        qint64 pid = 0;
        if (!parseScratchFileName(QFile::decodeName(entry->d_name), pid) || pid == self)
            continue;
        // Only a process that is gone: a live one (another run into this folder) is still
        // writing its file.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace quillet
