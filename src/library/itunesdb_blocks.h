#pragma once

#include <QString>
#include <QtGlobal>

namespace quillet {

struct Library;
class ReaderHost;

namespace detail {

/// How many bytes LoadITunesDB asks the file system for at a time.
inline constexpr qsizetype kITunesDBBlockSize = qsizetype{1} << 17;

/// LoadITunesDB reading its file `blockSize` bytes at a time. The result never depends on the
/// block size; tests and the fuzzer use tiny blocks so that every chunk meets a block boundary.
void loadITunesDBInBlocks(const QString& root, Library& library, ReaderHost& host, qsizetype blockSize);

}  // namespace detail
}  // namespace quillet
