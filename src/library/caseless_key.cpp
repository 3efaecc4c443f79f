// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/caseless_key.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <limits>

namespace quillet {

namespace {

/// Where the first unit that is not ASCII lies, or `size` when there is none; `upper` says
/// whether an ASCII capital comes before it.
qsizetype firstNonAscii(const char16_t* units, qsizetype size, bool& upper)
{
    upper = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = units[i];
        if (u >= 0x80)
            return i;
        upper = upper || (u >= u'A' && u <= u'Z');
    }
    return size;
}

char16_t asciiFolded(char16_t u)
{
    return u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
}

QString asciiKey(QStringView text)
{
    QString key(text.size(), Qt::Uninitialized);
    char16_t* out = key.data_ptr().data();
    const char16_t* in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = asciiFolded(in[i]);
    return key;
}

/// Full case folding by ICU: one unit may fold to up to three ("ß" to "ss", "ΐ" to three).
/// A lone half of a surrogate pair is kept as it is.
QString unicodeKey(QStringView text)
{
    if (text.size() > std::numeric_limits<int32_t>::max() / 3)
        return text.toString().toCaseFolded();  // longer than any name: the simple folding
    const auto length = static_cast<int32_t>(text.size());
    QString key(text.size() + text.size() / 2 + 4, Qt::Uninitialized);
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t written =
            u_strFoldCase(reinterpret_cast<UChar*>(key.data()), static_cast<int32_t>(key.size()),
                          reinterpret_cast<const UChar*>(text.utf16()), length, U_FOLD_CASE_DEFAULT, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            key.resize(written);
            continue;
        }
        if (U_FAILURE(status))
            return text.toString().toCaseFolded();
        key.truncate(written);
        return key;
    }
}

}  // namespace

QString caselessKey(const QString& text)
{
    bool upper = false;
    if (firstNonAscii(reinterpret_cast<const char16_t*>(text.constData()), text.size(), upper) < text.size())
        return unicodeKey(text);
    return upper ? asciiKey(text) : text;
}

QString caselessKey(QStringView text)
{
    bool upper = false;
    if (firstNonAscii(text.utf16(), text.size(), upper) < text.size())
        return unicodeKey(text);
    return upper ? asciiKey(text) : text.toString();
}

bool sameCaseless(QStringView a, QStringView b)
{
    bool upper = false;
    if (firstNonAscii(a.utf16(), a.size(), upper) < a.size() || firstNonAscii(b.utf16(), b.size(), upper) < b.size())
        return caselessKey(a) == caselessKey(b);
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiFolded(a.utf16()[i]) != asciiFolded(b.utf16()[i]))
            return false;
    return true;
}

}  // namespace quillet
