#pragma once

#include "library/error.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <ctime>
#include <functional>

namespace quillet {

/// Which end of a copy a failure belongs to: the iPod's file or the destination.
enum class CopySide { Source, Destination };

/// A failed copy step: the error, which end it happened at and the path that failed there.
struct CopyError : Error {
    CopySide side = CopySide::Destination;
    QString path;

    static CopyError at(CopySide side, const Error& error, const QString& path)
    {
        CopyError e;
        static_cast<Error&>(e) = error;
        e.side = side;
        e.path = path;
        return e;
    }
};

/// Moves bytes from one open file to another, by the kernel's in-place copy where the two file
/// systems allow it (copy_file_range, then sendfile) and by reading and writing otherwise.
/// One mover serves one pair of files; it remembers which way worked.
class ByteMover {
public:
    ByteMover(int in, int out) : m_in(in), m_out(out) {}

    /// Copies up to `count` bytes from the current positions. `copied` tells how many arrived;
    /// fewer than asked means the source ended. On an error, failedSide() tells which file failed.
    Error copy(qint64 count, qint64& copied);
    CopySide failedSide() const { return m_failedSide; }

private:
    enum class Way { CopyFileRange, SendFile, ReadWrite };
    qint64 step(qint64 want);

    int m_in;
    int m_out;
    Way m_way = Way::CopyFileRange;
    CopySide m_failedSide = CopySide::Destination;
    QByteArray m_buffer;
};

/// An open source file of a copy and its size at the moment it was opened.
class SourceFile {
public:
    SourceFile() = default;
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile() { close(); }

    /// Opens the iPod's file `path`. With `realRoot` (the iPod's root with every link resolved)
    /// the file's own real path must lie inside it: a link that leads out of the iPod is "file not
    /// found". Only a regular file is opened; a device, FIFO, socket or folder is error 75. The
    /// open never blocks (a FIFO would wait for a writer forever).
    CopyError open(const QString& path, const QString& realRoot = QString());
    /// The quick way for a file of the iPod: `relative` (no ".." component) opened below the
    /// open folder `rootFd` without following any link on the way, so that it lies inside the
    /// iPod by construction and no real path needs to be asked for. The same checks as open()
    /// otherwise. False when that way cannot tell (a missing name, a link, not a regular
    /// file, a kernel without openat2): open() by the path then gives the answer and its error.
    bool openBeneath(int rootFd, const char* relative, const QString& path);
    void close();
    /// Takes over the open file of `other`, which is left closed.
    void takeFrom(SourceFile& other);

    int fd() const { return m_fd; }
    qint64 size() const { return m_size; }
    const QString& path() const { return m_path; }
    /// The file's modification time at open, which its copy keeps.
    const timespec& modificationTime() const { return m_modified; }

    /// After `copied` bytes were read from the start: an error unless that was exactly the size
    /// at open and the file holds nothing more (it was cut or grew meanwhile).
    CopyError checkWhole(qint64 copied) const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
    timespec m_modified{};
    QString m_path;
};

/// Called on a complete scratch file just before it takes its destination name (the copy run
/// writes the library's tags into it there); an error keeps the destination as it was.
using BeforeCommit = std::function<CopyError(int scratchFd)>;

/// The last steps of every copy before its scratch file takes the destination name: `before`
/// (when set), then the source's modification time given to the copy, as a copy made by the
/// file manager keeps it; that comes last so that writing tags does not date the copy today.
CopyError finishCopy(SourceFile& source, int scratchFd, const BeforeCommit& before);

/// Writes the whole of `source` into `fd` again from its start, replacing what `fd` holds (a
/// tagging that failed half-way leaves the copy as the iPod's file after all).
CopyError copyAgain(SourceFile& source, int fd, const QString& destination);

/// The named scratch files and the folders of one run, so that a clean-up from another thread
/// (the command line's second Ctrl-C) removes exactly this run's own and nothing else.
class ScratchRegistry {
public:
    /// Whether an unnamed scratch file can be given its name from its descriptor alone
    /// (linkat with AT_EMPTY_PATH, which older kernels allow only to privileged processes):
    /// learnt by the run's first commit, so that later ones take the way that works at once.
    enum class EmptyPathLink { Unknown, Works, Refused };
    EmptyPathLink emptyPathLink() const { return m_emptyPathLink.load(std::memory_order_relaxed); }
    void setEmptyPathLink(EmptyPathLink way) { m_emptyPathLink.store(way, std::memory_order_relaxed); }

    void addFile(const QString& path);
    void forgetFile(const QString& path);
    /// Makes the folder `name` in the open folder `parentFd` (its path `path`) and registers it,
    /// in one step that a clean-up from another thread never falls between. Registered in the
    /// order made, so a folder comes after the one that holds it. mkdirat's result and errno.
    int makeFolder(int parentFd, const char* name, const QString& path);
    /// Creates the new file `name` in the open folder `folderFd` (its path `path`), for reading
    /// and writing, never through a link, and registers it in the same step. openat's result.
    int createFile(int folderFd, const char* name, const QString& path);
    /// Removes every registered file and then every registered folder that is empty, the last
    /// made first (an album folder before its artist's). `final` (the program ends at once):
    /// nothing more is made through the registry afterwards (ECANCELED).
    void removeAll(bool final = false);

private:
    bool m_closed = false;  // guarded by m_mutex
    std::atomic<EmptyPathLink> m_emptyPathLink{EmptyPathLink::Unknown};
    QMutex m_mutex;
    QList<QByteArray> m_files;
    QList<QByteArray> m_folders;
};

/// The scratch file a copy writes into before it takes the destination name. Where the file
/// system has them it is an unnamed file (O_TMPFILE), which vanishes by itself when the program
/// dies; else a hidden name in the same folder that says it is Quillet's and which process and
/// which file it belongs to (".quillet-PID-N-NAME.part"), so that a later run can remove it once
/// that process is gone. Discarded (never left behind) unless committed.
///
/// Everything happens relative to an open descriptor of the destination's folder, the one the
/// run checked: the scratch file is made there, and it takes its name there, so a folder that
/// is swapped for a link meanwhile cannot send the file anywhere else. No name is followed: a
/// link under the destination name is a name taken like any other, and replacing it (only when
/// asked to) replaces the link, never what it points to.
class ScratchFile {
public:
    explicit ScratchFile(ScratchRegistry* registry = nullptr) : m_registry(registry) {}
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() { discard(); closeOwnFolder(); }

    /// Creates the scratch file for `destination` in its folder `folder`, which is opened by its
    /// path (for callers that have no checked descriptor of it). `allowUnnamed` false takes the
    /// hidden-name way, as on FAT and exFAT volumes.
    CopyError create(const QString& folder, const QString& destination, bool allowUnnamed = true);
    /// The same in the open folder `folderFd` (O_PATH will do), whose path is `folder`; the
    /// caller keeps the descriptor open until the commit.
    CopyError createIn(int folderFd, const QString& folder, const QString& destination, bool allowUnnamed = true);
    /// The unnamed way alone, in the open folder `folderFd`; false where the file system (or a
    /// missing /proc) does not allow it.
    bool createUnnamed(const QString& folder, int folderFd);
    /// The hidden-name way alone, in the open folder `folderFd`.
    CopyError createNamed(int folderFd, const QString& folder, const QString& destination);
    int fd() const { return m_fd; }
    /// Gives the unnamed file up to the caller, who closes it; the scratch file is then empty.
    int release();
    /// Takes over `fd`, an unnamed file made by another ScratchFile of the run on the same volume,
    /// to be committed into `folder` (with its descriptor `folderFd`).
    void adoptUnnamed(int fd, const QString& folder, int folderFd);
    bool isNamed() const { return !m_named.isEmpty(); }
    /// The hidden name's path, empty for an unnamed file.
    const QString& name() const { return m_named; }

    /// Closes the file and gives it the name of `destination` (a path in the scratch file's
    /// folder) in that folder. With `replace` false whatever holds the name is kept, also a file
    /// that another program puts there at the last moment: that gives error 58 (file already
    /// exists). With `replace` true an existing file (or link) is replaced in one step. A folder
    /// under the name gives 70. An error discards the scratch file.
    CopyError commit(const QString& destination, bool replace);
    void discard();

private:
    /// Links the unnamed file as `name` in the folder: from its descriptor where the kernel
    /// allows it, else through /proc. Never replaces.
    int linkUnnamed(const char* name);
    /// Gives the hidden name the name `name` without replacing anything.
    int renameNoReplace(const QByteArray& name);
    void closeOwnFolder();

    ScratchRegistry* m_registry;
    int m_fd = -1;
    int m_folderFd = -1;     // the folder the file is made and named in
    int m_ownFolderFd = -1;  // that folder, when opened here by its path
    QString m_folder;
    QString m_named;         // the hidden name's path
    QByteArray m_namedLeaf;  // the hidden name in the folder
};

/// Writes `data` whole into a new file `destination` in the open folder `folderFd` (its path
/// `folder`) through a scratch file committed as ScratchFile::commit says: a playlist or cover is
/// never seen half-written, and never written through a link.
CopyError writeWholeFileIn(int folderFd, const QString& folder, const QString& destination, const QByteArray& data,
                           bool replace, ScratchRegistry* registry);

/// The hidden name of attempt `attempt` of process `pid` for a scratch of `destination` in
/// `folder`, kept within the file system's 255-byte limit.
QString scratchFileName(const QString& folder, const QString& destination, qint64 pid, int attempt);

/// Whether `name` is a scratch file name of ours; `pid` gets its process.
bool parseScratchFileName(const QString& name, qint64& pid);

/// Removes from the open folder `folderFd` (O_PATH will do) the scratch files of processes that
/// no longer exist, and only those.
void removeStaleScratchFiles(int folderFd);

/// Closes a descriptor, reporting a failure of the final write-back as an error.
Error closeChecked(int fd);

}  // namespace quillet
