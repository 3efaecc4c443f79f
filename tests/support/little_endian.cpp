// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/little_endian.h"

namespace quillet::test {

// Reads and writes little-endian integers byte by byte, whatever the host's byte order. Positions
// are not checked here: the whole field must lie within the array.
quint32 getU32(const QByteArray& bytes, qsizetype pos)
{
    quint32 v = 0;
    // Starts from the highest byte; the cast to quint8 keeps a negative char from spreading its
    // sign. Bytes 34 12 00 00 give 0x1234.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(bytes[pos + i]);
    return v;
}

void putU32(QByteArray& bytes, qsizetype pos, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[pos + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void putU16(QByteArray& bytes, qsizetype pos, quint16 value)
{
    bytes[pos] = static_cast<char>(value & 0xFF);
    bytes[pos + 1] = static_cast<char>(value >> 8);
}

}  // namespace quillet::test
