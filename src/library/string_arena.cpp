// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/string_arena.h"

#include "library/utf16le_text.h"

namespace quillet {

QString textFrom(StringArena& arena, const char* bytes, qsizetype units)
{
    QString::DataPointer text = arena.take(units);
    unitsFromUtf16le(bytes, units, text.data());
    return QString(std::move(text));
}

}  // namespace quillet
