// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

/// A failed copy step as a value: the error, the end of the copy it happened at and the path.

#include "library/error.h"

#include <QString>

namespace quillet {

/// Which end of a copy a failure belongs to: the iPod's file or the destination.
enum class CopySide { Source, Destination };

/// A failed copy step: the error, which end it happened at and the path that failed there.
struct CopyError : Error {
    CopySide side = CopySide::Destination;
    QString path;

    static CopyError at(CopySide side, const Error& error, const QString& path);
};

}  // namespace quillet
