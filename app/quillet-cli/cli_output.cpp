// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "cli_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillet::cli {

namespace {

/// The errno of the first write to standard output that failed; 0 while none has. The state of
/// the one standard output of the process, like stdout's own error flag.
int s_failure = 0;
bool s_reported = false;

/// Keeps `err` as the reason of the failure unless one is kept already.
void noteFailure(int err)
{
    if (s_failure == 0)
        s_failure = err != 0 ? err : EIO;
}

}  // namespace

bool writeOut(const char* bytes, std::size_t size)
{
    if (s_failure != 0)
        return false;
    if (size == 0)
        return true;
    errno = 0;
    if (std::fwrite(bytes, 1, size, stdout) == size)
        return true;
    noteFailure(errno);
    return false;
}

bool writeOut(const QByteArray& bytes)
{
    return writeOut(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool flushOut()
{
    if (s_failure != 0)
        return false;
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    noteFailure(errno);
    return false;
}

bool finishOut()
{
    if (flushOut())
        return true;
    if (!s_reported) {
        std::fprintf(stderr, "quillet-cli: standard output: %s\n", std::strerror(s_failure));
        std::fflush(stderr);
        s_reported = true;
    }
    return false;
}

}  // namespace quillet::cli
