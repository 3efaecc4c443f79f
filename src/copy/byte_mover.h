// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

/// Moves bytes between two open files the fastest way their file systems allow.

#include "copy/copy_error.h"

#include <QByteArray>
#include <QtGlobal>

namespace quillet {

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

}  // namespace quillet
