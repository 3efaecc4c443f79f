// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QStringList>

namespace quillet {

/// The words of a search text, split at each space (two spaces in a row give an empty word);
/// none for the empty text, which matches everything.
QStringList searchWords(const QString& findText);

/// Whether every word of `words` occurs in `inText`, case-sensitive, without any pattern
/// language; an empty word is found in any non-empty text. A search pass splits its text once
/// and asks this of every artist, album and title it visits.
bool allWordsIn(const QStringList& words, const QString& inText);

}  // namespace quillet
