// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QtEndian>
#include <QtGlobal>

namespace quillet {

/// Writes the UTF-16LE code units at `bytes` to `out` in the machine's order. `bytes` need not
/// be aligned.
inline void unitsFromUtf16le(const char* bytes, qsizetype units, char16_t* out)
{
    qFromLittleEndian<quint16>(bytes, units, out);
}

/// A location's code units written as a path's: every ":" becomes "/". On a little-endian
/// machine with SSE2 eight units are read, changed and written at a time.
void locationFromUtf16le(const char* bytes, qsizetype units, char16_t* out);

/// The UTF-16LE code units at `bytes` as a string.
QString fromUtf16le(const char* bytes, qsizetype units);

}  // namespace quillet
