// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Little-endian fields read and patched in place in the bytes of a device's database file.

#include <QByteArray>
#include <QtGlobal>

namespace quillet::test {

/// The 32-bit little-endian value at `pos`.
quint32 getU32(const QByteArray& bytes, qsizetype pos);
/// Writes `value` as 32-bit little-endian at `pos`, over what is there.
void putU32(QByteArray& bytes, qsizetype pos, quint32 value);
/// Writes `value` as 16-bit little-endian at `pos`, over what is there.
void putU16(QByteArray& bytes, qsizetype pos, quint16 value);

}  // namespace quillet::test
