// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QCoreApplication>
#include <QString>

namespace quillet {

/// `english`, a text kept in English where the program compares it and marked for translation
/// with QT_TRANSLATE_NOOP(context, ...), in the user's language where it is shown. Without a
/// translation it is `english` itself.
inline QString translated(const char* context, const QString& english)
{
    return QCoreApplication::translate(context, english.toUtf8().constData());
}

}  // namespace quillet
