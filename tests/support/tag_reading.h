// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Tags of copies read back with TagLib, for the tests that check what a copy run wrote.

#include <QString>

namespace quillet::test {

/// The tag `key` of the file at `path` as TagLib reads it (several values joined by " | "),
/// `absent` when the file has no such tag, "<unreadable>" when TagLib cannot read the file.
QString tagOf(const QString& path, const char* key, const QString& absent = QString());

}  // namespace quillet::test
