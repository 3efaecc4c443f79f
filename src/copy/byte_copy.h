#pragma once

#include "library/error.h"

#include <QString>
#include <QtGlobal>

namespace quillet {

/// Moves bytes from one open file to another, by the kernel's in-place copy where the two file
/// systems allow it (copy_file_range, then sendfile) and by reading and writing otherwise.
/// One mover serves one pair of files; it remembers which way worked.
class ByteMover {
public:
    ByteMover(int in, int out) : m_in(in), m_out(out) {}

    /// Copies up to `count` bytes from the current positions (all of the rest when `count` is
    /// negative). `copied` tells how many arrived; fewer than asked means the source ended.
    Error copy(qint64 count, qint64& copied);

private:
    enum class Way { CopyFileRange, SendFile, ReadWrite };
    qint64 step(qint64 want);

    int m_in;
    int m_out;
    Way m_way = Way::CopyFileRange;
    QByteArray m_buffer;
};

/// Opens `path` for reading; returns the descriptor or -1 with `error` set (53, or 76 when the
/// folder is missing).
int openForReading(const QString& path, Error& error);

/// Creates `path` as a new file for writing, mode 0666 less the umask, failing if it exists.
int createNew(const QString& path, Error& error);

/// Closes a descriptor, reporting a failure of the final write-back as an error.
Error closeChecked(int fd);

/// Gives `from` the name `to`, replacing an existing file in one step. A name held by a folder
/// gives 70 (the destination cannot be created) where the plain errno would say otherwise.
Error renameReplacing(const QString& from, const QString& to);

/// Creates the folder `path` (mode 0777 less the umask) unless a folder stands there already.
/// A missing folder above it gives 76 (path not found).
Error createFolderIfMissing(const QString& path);

}  // namespace quillet
