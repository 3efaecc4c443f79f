// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/cover_jpeg.h"
#include "library/artwork_db.h"

#include "support/gpod_artwork_fixture.h"
#include "support/jpeg_decode.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quillet {
namespace {

/// What a JPEG decodes to, read back with libjpeg itself.
struct Decoded {
    bool ok = false;
    CoverImage image;
    test::JpegLayout layout;
};

Decoded decode(const QByteArray& jpeg)
{
    Decoded d;
    if (std::optional<CoverImage> image = test::decodeJpeg(jpeg, &d.layout)) {
        d.ok = true;
        d.image = std::move(*image);
    }
    return d;
}

CoverImage makeImage(int width, int height, const std::function<test::Rgb(int, int)>& colour)
{
    CoverImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    auto out = image.rgb.begin();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const test::Rgb c = colour(x, y);
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
        }
    return image;
}

/// Peak signal-to-noise ratio of `b` against `a`, in dB (both the same size).
double psnr(const CoverImage& a, const CoverImage& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = static_cast<double>(a.rgb[i]) - b.rgb[i];
        sum += d * d;
    }
    const double mse = sum / static_cast<double>(a.rgb.size());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

int largestDifference(const CoverImage& a, const CoverImage& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i])));
    return worst;
}

test::Rgb quadrants(int x, int y, int w, int h)
{
    const bool right = 2 * x >= w;
    const bool bottom = 2 * y >= h;
    if (bottom)
        return right ? test::Rgb{255, 255, 255} : test::Rgb{10, 90, 240};
    return right ? test::Rgb{20, 220, 60} : test::Rgb{200, 40, 120};
}

TEST(CoverJpeg, DecodesBackToThePictureAtHighQuality)
{
    const struct {
        const char* what;
        CoverImage image;
        double minPsnr;
    } cases[] = {
        {"four flat quadrants, 200 x 200", makeImage(200, 200, [](int x, int y) { return quadrants(x, y, 200, 200); }),
         38.0},
        {"a padded cover's 200 x 134, not a multiple of the block size",
         makeImage(200, 134, [](int x, int y) { return quadrants(x, y, 200, 134); }), 38.0},
        {"smooth gradients",
         makeImage(
             128, 128,
             [](int x, int y) {
                 return test::Rgb{static_cast<quint8>(2 * x), static_cast<quint8>(2 * y), static_cast<quint8>(x + y)};
             }),
         40.0},
        {"one white pixel",
         makeImage(1, 1,
                   [](int, int) {
                       return test::Rgb{255, 255, 255};
                   }),
         40.0},
        {"a thin strip",
         makeImage(37, 3,
                   [](int x, int) {
                       return test::Rgb{static_cast<quint8>(7 * x), 128, 30};
                   }),
         36.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray jpeg = encodeCoverJpeg(c.image);
        ASSERT_GE(jpeg.size(), 4);
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF")) << "not a JPEG file";
        EXPECT_TRUE(jpeg.endsWith("\xFF\xD9"));
        const Decoded d = decode(jpeg);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.layout.components, 3);
        EXPECT_FALSE(d.layout.subsampled) << "colour is kept at full resolution";
        EXPECT_FALSE(d.layout.progressive) << "baseline, which every player reads";
        ASSERT_EQ(d.image.width, c.image.width);
        ASSERT_EQ(d.image.height, c.image.height);
        EXPECT_GE(psnr(c.image, d.image), c.minPsnr);
    }
}

TEST(CoverJpeg, QualityDecidesHowCloseThePictureComesBack)
{
    const CoverImage image = makeImage(96, 96, [](int x, int y) {
        return test::Rgb{static_cast<quint8>((x * 37 + y * 11) & 0xFF), static_cast<quint8>((x * y) & 0xFF),
                         static_cast<quint8>(y * 2)};
    });
    const QByteArray high = encodeCoverJpeg(image);
    const QByteArray low = encodeCoverJpeg(image, 20);
    const Decoded h = decode(high);
    const Decoded l = decode(low);
    ASSERT_TRUE(h.ok && l.ok);
    EXPECT_GT(psnr(image, h.image), psnr(image, l.image) + 6.0);
    EXPECT_GT(high.size(), low.size());
}

TEST(CoverJpeg, ImagesThatAreNotWholeGiveNothing)
{
    CoverImage empty;
    EXPECT_TRUE(encodeCoverJpeg(empty).isEmpty());
    CoverImage shortBuffer = makeImage(10, 10, [](int, int) { return test::Rgb{1, 2, 3}; });
    shortBuffer.rgb.pop_back();
    EXPECT_TRUE(encodeCoverJpeg(shortBuffer).isEmpty());
    CoverImage negative = makeImage(4, 4, [](int, int) { return test::Rgb{1, 2, 3}; });
    negative.width = -4;
    negative.height = -4;
    EXPECT_TRUE(encodeCoverJpeg(negative).isEmpty());
    CoverImage huge;
    huge.width = 70000;  // beyond what a JPEG file can describe
    huge.height = 1;
    huge.rgb.assign(70000 * 3, 0);
    EXPECT_TRUE(encodeCoverJpeg(huge).isEmpty());
}

TEST(CoverJpeg, ACoverFromTheIPodComesBackFromItsJpeg)
{
    if (!test::gpodAvailable())
        GTEST_SKIP() << "this build has no libgpod";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::GpodArtworkTrack track;
    track.track.title = QStringLiteral("Song");
    track.track.artist = QStringLiteral("Artist");
    track.track.album = QStringLiteral("Album");
    track.track.filetype = QStringLiteral("MPEG audio file");
    track.track.ipodPath = QStringLiteral(":iPod_Control:Music:F00:SONG.mp3");
    track.cover = test::GpodCover{300, 200, {200, 40, 120}, {20, 220, 60}, {10, 90, 240}, {255, 255, 255}};
    const test::GpodArtworkResult written =
        test::writeGpodArtworkIPod(dir.path(), test::GpodArtworkModel::Classic, {track});
    ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
    const std::optional<CoverImage> cover = ArtworkDB(dir.path()).cover(written.imageIds[0]);
    ASSERT_TRUE(cover);
    const Decoded d = decode(encodeCoverJpeg(*cover));
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.image.width, cover->width);
    ASSERT_EQ(d.image.height, cover->height);
    EXPECT_GE(psnr(*cover, d.image), 38.0);
    // Flat areas away from the quadrant edges come back to within a few levels.
    const int x = cover->width / 4;
    const int y = cover->height / 4;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(cover->width) + static_cast<size_t>(x)) * 3;
    for (size_t k = 0; k < 3; ++k)
        EXPECT_LE(std::abs(static_cast<int>(cover->rgb[i + k]) - static_cast<int>(d.image.rgb[i + k])), 3);
    EXPECT_LE(largestDifference(*cover, d.image), 96) << "no pixel far off";
}

}  // namespace
}  // namespace quillet
