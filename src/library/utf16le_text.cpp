// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/utf16le_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillet {

// Turns stored location text into path text, and UTF-16LE bytes into strings. Both functions rely
// on unitsFromUtf16le for byte order, and locationFromUtf16le also swaps colons for slashes.
void locationFromUtf16le(const char* bytes, qsizetype units, char16_t* out)
{
    qsizetype k = 0;
#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const __m128i colon = _mm_set1_epi16(':');
    const __m128i slash = _mm_set1_epi16('/');
    for (; k + 8 <= units; k += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * k));
        const __m128i isColon = _mm_cmpeq_epi16(v, colon);
        const __m128i path = _mm_or_si128(_mm_andnot_si128(isColon, v), _mm_and_si128(isColon, slash));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), path);
    }
#endif
    // Takes what the eight-unit steps left: of 19 units, the last 3. Where the SSE2 block is
    // compiled out, k is still 0 and this handles the whole text.
    unitsFromUtf16le(bytes + 2 * k, units - k, out + k);
    for (; k < units; ++k)
        out[k] = out[k] == u':' ? u'/' : out[k];
}

QString fromUtf16le(const char* bytes, qsizetype units)
{
    // Left unfilled because the next line writes every unit.
    QString text(units, Qt::Uninitialized);
    unitsFromUtf16le(bytes, units, text.data_ptr().data());
    return text;
}

}  // namespace quillet
