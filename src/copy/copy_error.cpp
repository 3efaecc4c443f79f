// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/copy_error.h"

namespace quillet {

CopyError CopyError::at(CopySide side, const Error& error, const QString& path)
{
    CopyError e;
    static_cast<Error&>(e) = error;
    e.side = side;
    e.path = path;
    return e;
}

}  // namespace quillet
