// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/media_file_scan.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <strings.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

bool equalsAsciiCaseless(const char* name, const char* wanted)
{
    return ::strcasecmp(name, wanted) == 0;
}

/// "F" and digits, in either case: the folders the iPod spreads its songs over.
bool isMusicFolderName(const char* name)
{
    if (name[0] != 'F' && name[0] != 'f')
        return false;
    const char* digit = name + 1;
    if (*digit == '\0')
        return false;
    for (; *digit != '\0'; ++digit)
        if (*digit < '0' || *digit > '9')
            return false;
    return true;
}

qint64 modifiedNs(const struct stat& info)
{
    return static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

/// An open folder read entry by entry; owns its descriptor.
class Folder {
  public:
    /// The folder `name` of the folder open as `parent`, never through a link.
    Folder(int parent, const char* name)
    {
        const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) {
            m_dir = ::fdopendir(fd);
            if (!m_dir)
                ::close(fd);
        }
    }
    ~Folder()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    int fd() const { return ::dirfd(m_dir); }

    /// The next entry but "." and ".."; null at the end, with `failed` set when reading failed.
    const dirent* next(bool& failed)
    {
        failed = false;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(m_dir);
            if (!entry) {
                failed = errno != 0;
                return nullptr;
            }
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                return entry;
        }
    }

  private:
    DIR* m_dir = nullptr;
};

/// The walk behind findMediaFiles and hasMediaFile. `take` is given each media file found and
/// says whether to go on.
class MusicWalk {
  public:
    using Take = std::function<bool(FoundMediaFile&&)>;

    MusicWalk(MediaFileScan& counts, const std::atomic<bool>* stop, Take take)
        : m_counts(counts), m_stop(stop), m_take(std::move(take))
    {
    }

    void run(const QString& root)
    {
        Folder top(AT_FDCWD, QFile::encodeName(root).constData());
        if (!top.isOpen()) {
            ++m_counts.SkippedUnreadable;
            return;
        }
        // iPod_Control, then Music, then the F-folders: only the entries of those names are
        // looked at on the way down, in any letter case.
        eachNamed(
            top, QByteArray(), [](const char* name) { return equalsAsciiCaseless(name, "iPod_Control"); },
            [this](Folder& control, const QByteArray& controlPath) {
                eachNamed(
                    control, controlPath, [](const char* name) { return equalsAsciiCaseless(name, "Music"); },
                    [this](Folder& music, const QByteArray& musicPath) {
                        eachNamed(music, musicPath, isMusicFolderName,
                                  [this](Folder& folder, const QByteArray& path) { walk(folder, path, 0); });
                    });
            });
    }

  private:
    bool going() const { return !m_done && !(m_stop && m_stop->load(std::memory_order_relaxed)); }

    static QByteArray joined(const QByteArray& path, const char* name)
    {
        return path.isEmpty() ? QByteArray(name) : path + '/' + name;
    }

    /// What an entry is: its type from the folder listing where the file system gives one, else
    /// from fstatat (which never follows a link); 0 when it vanished or cannot be examined.
    mode_t typeOf(const Folder& folder, const dirent& entry, struct stat& info, bool& examined)
    {
        examined = false;
        switch (entry.d_type) {
        case DT_DIR:
            return S_IFDIR;
        case DT_LNK:
            return S_IFLNK;
        case DT_FIFO:
            return S_IFIFO;
        case DT_SOCK:
            return S_IFSOCK;
        case DT_CHR:
            return S_IFCHR;
        case DT_BLK:
            return S_IFBLK;
        case DT_REG:
            return S_IFREG;
        default:
            break;
        }
        return examine(folder, entry.d_name, info, examined);
    }

    mode_t examine(const Folder& folder, const char* name, struct stat& info, bool& examined)
    {
        examined = true;
        if (::fstatat(folder.fd(), name, &info, AT_SYMLINK_NOFOLLOW) == 0)
            return info.st_mode & S_IFMT;
        if (errno != ENOENT)  // gone since the listing: it was never there
            ++m_counts.SkippedUnreadable;
        return 0;
    }

    /// Counts an entry that is neither a folder nor a regular file. True when it was one of them.
    bool countedAsOther(mode_t type)
    {
        if (type == S_IFLNK) {
            ++m_counts.SkippedLinks;
            return true;
        }
        if (type == S_IFIFO || type == S_IFSOCK || type == S_IFCHR || type == S_IFBLK) {
            ++m_counts.SkippedSpecial;
            return true;
        }
        return false;
    }

    /// Opens each folder of `folder` whose name `wanted` accepts and hands it to `into`.
    template <typename Wanted, typename Into>
    void eachNamed(Folder& folder, const QByteArray& path, Wanted wanted, Into into)
    {
        bool failed = false;
        while (going()) {
            const dirent* entry = folder.next(failed);
            if (!entry)
                break;
            if (!wanted(entry->d_name))
                continue;
            struct stat info {};
            bool examined = false;
            const mode_t type = typeOf(folder, *entry, info, examined);
            if (countedAsOther(type) || type != S_IFDIR)
                continue;
            Folder inner(folder.fd(), entry->d_name);
            if (!inner.isOpen()) {
                countFailedOpen();
                continue;
            }
            into(inner, joined(path, entry->d_name));
        }
        if (failed)
            ++m_counts.SkippedUnreadable;
    }

    void countFailedOpen()
    {
        // A link put in the folder's place since the listing is still a link.
        if (errno == ELOOP || errno == ENOTDIR)
            ++m_counts.SkippedLinks;
        else if (errno != ENOENT)
            ++m_counts.SkippedUnreadable;
    }

    void walk(Folder& folder, const QByteArray& path, int depth)
    {
        bool failed = false;
        while (going()) {
            const dirent* entry = folder.next(failed);
            if (!entry)
                break;
            struct stat info {};
            bool examined = false;
            mode_t type = typeOf(folder, *entry, info, examined);
            if (countedAsOther(type))
                continue;
            if (type == S_IFDIR) {
                if (depth >= kMaxMusicFolderDepth)
                    continue;
                Folder inner(folder.fd(), entry->d_name);
                if (!inner.isOpen()) {
                    countFailedOpen();
                    continue;
                }
                walk(inner, joined(path, entry->d_name), depth + 1);
                continue;
            }
            if (type != S_IFREG || !isMediaFileName(entry->d_name))
                continue;
            // The listing's type is a hint: the size and time come from the entry itself, which
            // must still be a regular file.
            if (!examined) {
                type = examine(folder, entry->d_name, info, examined);
                if (countedAsOther(type) || type != S_IFREG)
                    continue;
            }
            FoundMediaFile found;
            found.RelativePath = joined(path, entry->d_name);
            found.Size = info.st_size;
            found.ModifiedNs = modifiedNs(info);
            if (!m_take(std::move(found)))
                m_done = true;
        }
        if (failed)
            ++m_counts.SkippedUnreadable;
    }

    MediaFileScan& m_counts;
    const std::atomic<bool>* m_stop;
    Take m_take;
    bool m_done = false;
};

}  // namespace

bool isMediaFileName(QByteArrayView name)
{
    static const char* const extensions[] = {"mp3", "m4a", "m4b", "m4p", "m4v", "mp4",
                                             "mov", "aac", "wav", "aif", "aiff"};
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return false;
    const QByteArrayView extension = name.sliced(dot + 1);
    return std::any_of(std::begin(extensions), std::end(extensions), [&](const char* wanted) {
        const auto length = static_cast<qsizetype>(std::strlen(wanted));
        return extension.size() == length && ::strncasecmp(extension.data(), wanted, static_cast<size_t>(length)) == 0;
    });
}

MediaFileScan findMediaFiles(const QString& root, const std::atomic<bool>* stop)
{
    MediaFileScan scan;
    MusicWalk walk(scan, stop, [&scan](FoundMediaFile&& file) {
        scan.Files.push_back(std::move(file));
        return true;
    });
    walk.run(root);
    scan.Cancelled = stop && stop->load(std::memory_order_relaxed);
    // The listing's order is the file system's; the path's bytes give one that every reading shares.
    std::sort(scan.Files.begin(), scan.Files.end(),
              [](const FoundMediaFile& a, const FoundMediaFile& b) { return a.RelativePath < b.RelativePath; });
    return scan;
}

bool hasMediaFile(const QString& root)
{
    MediaFileScan counts;
    bool found = false;
    MusicWalk walk(counts, nullptr, [&found](FoundMediaFile&&) {
        found = true;
        return false;
    });
    walk.run(root);
    return found;
}

}  // namespace quillet
