// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/byte_mover.h"

#include <cerrno>
#include <limits>
#include <sys/sendfile.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr qint64 kStepBytes = qint64(1) << 30;          // one kernel call moves at most this much
constexpr qsizetype kBufferBytes = qsizetype(1) << 22;  // the read/write fallback's buffer

bool wayUnsupported(int err)
{
    // An error listed here only moves step() on to the next way. EXDEV, for one, comes from
    // copy_file_range when the two files are on different file systems.
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EBADF || err == ETXTBSY;
}

/// Errors that only the writing end of a kernel copy can give.
bool destinationOnly(int err)
{
    // A full disk or quota would stop a hand-made write as well, so step() returns these at once
    // instead of trying another way.
    return err == ENOSPC || err == EDQUOT || err == EFBIG || err == EROFS;
}

}  // namespace

qint64 ByteMover::step(qint64 want)
{
    const auto length = static_cast<size_t>(std::min(want, kStepBytes));
    // m_way only moves forward, so a call changes way at most twice, and later calls start at the
    // way reached.
    for (;;) {
        switch (m_way) {
        case Way::CopyFileRange: {
            // Null offsets make the kernel use and advance both files' own positions, so another
            // way can carry on from the same place.
            const ssize_t moved = ::copy_file_range(m_in, nullptr, m_out, nullptr, length, 0);
            if (moved < 0 && wayUnsupported(errno)) {
                m_way = Way::SendFile;
                continue;
            }
            if (moved < 0 && errno != EINTR && !destinationOnly(errno)) {
                // The kernel does not say which end failed: reading and writing by hand tells.
                m_way = Way::ReadWrite;
                continue;
            }
            m_failedSide = CopySide::Destination;
            return moved;
        }
        case Way::SendFile: {
            const ssize_t moved = ::sendfile(m_out, m_in, nullptr, length);
            if (moved < 0 && (wayUnsupported(errno) || (errno != EINTR && !destinationOnly(errno)))) {
                m_way = Way::ReadWrite;
                continue;
            }
            m_failedSide = CopySide::Destination;
            return moved;
        }
        case Way::ReadWrite: {
            if (m_buffer.isEmpty())
                m_buffer.resize(kBufferBytes);
            // With 10 MiB wanted and the 4 MiB buffer, full reads give steps of 4, 4 and 2 MiB.
            const auto chunk = std::min(length, static_cast<size_t>(m_buffer.size()));
            const ssize_t got = ::read(m_in, m_buffer.data(), chunk);
            if (got <= 0) {
                m_failedSide = CopySide::Source;
                return got;
            }
            m_failedSide = CopySide::Destination;
            ssize_t written = 0;
            while (written < got) {
                const ssize_t put = ::write(m_out, m_buffer.constData() + written, static_cast<size_t>(got - written));
                if (put < 0) {
                    // The retry has to happen here: the bytes are already taken from the source,
                    // so returning EINTR to copy() would read the next ones and lose these.
                    if (errno == EINTR)
                        continue;
                    return -1;
                }
                written += put;
            }
            return got;
        }
        }
    }
}

Error ByteMover::copy(qint64 count, qint64& copied)
{
    copied = 0;
    // A negative count means copying until the source ends.
    const qint64 goal = count < 0 ? std::numeric_limits<qint64>::max() : count;
    while (copied < goal) {
        const qint64 moved = step(goal - copied);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno);
        }
        if (moved == 0)
            break;  // the source ended
        // Only finished steps are counted, so after an error `copied` leaves out whatever part of
        // the last buffer was written.
        copied += moved;
    }
    return {};
}

}  // namespace quillet
