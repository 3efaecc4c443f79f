// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "browser/search_words.h"

namespace quillet {

// Splits a search at each space and tests a text for all the pieces; an empty search gives no
// words, which every text passes.
QStringList searchWords(const QString& findText)
{
    if (findText.isEmpty())
        return {};
    return findText.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

bool allWordsIn(const QStringList& words, const QString& inText)
{
    for (const QString& word : words) {
        // An empty word, as a trailing space leaves, fails only an empty text.
        if (word.isEmpty()) {
            if (inText.isEmpty())
                return false;
        } else if (!inText.contains(word, Qt::CaseSensitive)) {
            return false;
        }
    }
    return true;
}

}  // namespace quillet
