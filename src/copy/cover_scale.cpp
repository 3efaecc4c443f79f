// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/cover_scale.h"

#include "library/artwork_db.h"

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace quillet {

namespace {

/// How the pixels of one axis of `from` pixels fall onto `to` (fewer) pixels. On a scale where a
/// source pixel is `to` long and a new pixel `from` long, new pixel i covers [i*from, (i+1)*from):
/// its weights are the lengths it shares with each source pixel, summing to `from`.
struct Axis {
    struct Span {
        qsizetype first = 0;    // the first source pixel it covers
        qsizetype weights = 0;  // where its weights start in `weight`
        qsizetype count = 0;
    };
    std::vector<Span> spans;  // one per new pixel
    std::vector<quint64> weight;

    Axis(qint64 from, qint64 to)
    {
        spans.reserve(static_cast<size_t>(to));
        for (qint64 i = 0; i < to; ++i) {
            const qint64 begin = i * from;
            const qint64 end = begin + from;
            Span span;
            span.first = static_cast<qsizetype>(begin / to);
            span.weights = static_cast<qsizetype>(weight.size());
            for (qint64 j = span.first; j * to < end; ++j)
                weight.push_back(static_cast<quint64>(std::min((j + 1) * to, end) - std::max(j * to, begin)));
            span.count = static_cast<qsizetype>(weight.size()) - span.weights;
            spans.push_back(span);
        }
    }
};

}  // namespace

std::optional<CoverImage> shrunkToFit(const CoverImage& image, int maxSide)
{
    if (maxSide <= 0 || image.isNull() || (image.width <= maxSide && image.height <= maxSide)
        || image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        return std::nullopt;
    const qint64 srcW = image.width;
    const qint64 srcH = image.height;
    // The longer side becomes maxSide; the other keeps the ratio, rounded, never below one pixel.
    const qint64 longer = std::max(srcW, srcH);
    const auto fitted = [&](qint64 side) { return std::max<qint64>(1, (2 * side * maxSide + longer) / (2 * longer)); };
    const qint64 dstW = srcW == longer ? maxSide : fitted(srcW);
    const qint64 dstH = srcH == longer ? maxSide : fitted(srcH);

    const Axis across(srcW, dstW);
    const Axis down(srcH, dstH);
    // What the weights of one new pixel add up to: its area on the scale of the axes above.
    const quint64 total = static_cast<quint64>(srcW) * static_cast<quint64>(srcH);

    CoverImage out;
    out.width = static_cast<int>(dstW);
    out.height = static_cast<int>(dstH);
    out.rgb.resize(static_cast<size_t>(dstW * dstH * 3));
    std::vector<quint64> row(static_cast<size_t>(dstW * 3));  // one source row, shrunk across
    std::vector<quint64> sum(static_cast<size_t>(dstW * 3));  // one new row, weighted down
    for (qint64 y = 0; y < dstH; ++y) {
        const Axis::Span& v = down.spans[static_cast<size_t>(y)];
        std::fill(sum.begin(), sum.end(), 0);
        for (qsizetype k = 0; k < v.count; ++k) {
            const quint8* src = image.rgb.data() + static_cast<size_t>((v.first + k) * srcW * 3);
            for (qint64 x = 0; x < dstW; ++x) {
                const Axis::Span& h = across.spans[static_cast<size_t>(x)];
                quint64 r = 0, g = 0, b = 0;
                for (qsizetype m = 0; m < h.count; ++m) {
                    const quint64 w = across.weight[static_cast<size_t>(h.weights + m)];
                    const quint8* p = src + (h.first + m) * 3;
                    r += w * p[0];
                    g += w * p[1];
                    b += w * p[2];
                }
                quint64* s = row.data() + x * 3;
                s[0] = r;
                s[1] = g;
                s[2] = b;
            }
            const quint64 w = down.weight[static_cast<size_t>(v.weights + k)];
            for (size_t i = 0; i < row.size(); ++i)
                sum[i] += w * row[i];
        }
        quint8* dst = out.rgb.data() + static_cast<size_t>(y * dstW * 3);
        for (size_t i = 0; i < sum.size(); ++i)
            dst[i] = static_cast<quint8>((sum[i] + total / 2) / total);  // rounded to the nearest level
    }
    return out;
}

}  // namespace quillet
