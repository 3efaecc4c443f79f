// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/cover_scale.h"
#include "library/artwork_db.h"

#include <gtest/gtest.h>
#include <vector>

namespace quillet {
namespace {

/// A picture whose every pixel is grey `levels[y * width + x]`.
CoverImage greys(int width, int height, const std::vector<quint8>& levels)
{
    CoverImage image;
    image.width = width;
    image.height = height;
    for (quint8 level : levels)
        image.rgb.insert(image.rgb.end(), {level, level, level});
    return image;
}

CoverImage plain(int width, int height)
{
    CoverImage image;
    image.width = width;
    image.height = height;
    image.rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 7);
    return image;
}

TEST(CoverScale, TheLongerSideBecomesTheLimitAndTheOtherKeepsTheRatio)
{
    const struct {
        int width, height, maxSide;
        int wantWidth, wantHeight;  // 0: left as it is
    } cases[] = {
        {1400, 1400, 1000, 1000, 1000}, {1400, 700, 1000, 1000, 500},
        {700, 1400, 1000, 500, 1000},   {2048, 1364, 1000, 1000, 666},  // 666.02: rounded down
        {1364, 2048, 1000, 666, 1000},  {2047, 1365, 1000, 1000, 667},  // 666.83: rounded up
        {3000, 1, 1000, 1000, 1},                                       // never below one pixel
        {1001, 3, 1000, 1000, 3},       {1000, 1000, 1000, 0, 0},       // fits already
        {999, 20, 1000, 0, 0},          {5, 5, 0, 0, 0},                // no side to fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " into " << c.maxSide);
        const std::optional<CoverImage> out = shrunkToFit(plain(c.width, c.height), c.maxSide);
        if (c.wantWidth == 0) {
            EXPECT_FALSE(out);
            continue;
        }
        ASSERT_TRUE(out);
        EXPECT_EQ(out->width, c.wantWidth);
        EXPECT_EQ(out->height, c.wantHeight);
        ASSERT_EQ(out->rgb.size(), static_cast<size_t>(c.wantWidth) * static_cast<size_t>(c.wantHeight) * 3);
        for (quint8 level : out->rgb)
            ASSERT_EQ(level, 7) << "a plain picture stays exactly its colour";
    }
}

TEST(CoverScale, EachNewPixelIsTheAverageOfWhatItCovers)
{
    const struct {
        const char* what;
        CoverImage in;
        int maxSide;
        std::vector<quint8> want;  // grey levels, row after row
    } cases[] = {
        // Halved: each new pixel is a 2 x 2 block.
        {"4 x 2 to 2 x 1", greys(4, 2, {0, 100, 200, 255, 50, 150, 255, 255}), 2, {75, 241}},
        // Two thirds: a new pixel covers one whole pixel and half of the next, (2a + b) / 3.
        {"3 x 1 to 2 x 1", greys(3, 1, {0, 90, 255}), 2, {30, 200}},
        {"1 x 3 to 1 x 2", greys(1, 3, {0, 90, 255}), 2, {30, 200}},
        // Rounded to the nearest level: (1 + 2) / 2 is 1.5, (0 + 1 + 1 + 1) / 4 is 0.75.
        {"2 x 1 to 1 x 1", greys(2, 1, {1, 2}), 1, {2}},
        {"2 x 2 to 1 x 1", greys(2, 2, {0, 1, 1, 1}), 1, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<CoverImage> out = shrunkToFit(c.in, c.maxSide);
        ASSERT_TRUE(out);
        std::vector<quint8> got;
        for (size_t i = 0; i < out->rgb.size(); i += 3) {
            EXPECT_EQ(out->rgb[i], out->rgb[i + 1]);
            EXPECT_EQ(out->rgb[i], out->rgb[i + 2]);
            got.push_back(out->rgb[i]);
        }
        EXPECT_EQ(got, c.want);
    }
}

TEST(CoverScale, ColoursStayInTheirChannelsAndPlaces)
{
    // 4 x 2: red and green on the left, blue and white on the right; halved to 2 x 1.
    CoverImage in;
    in.width = 4;
    in.height = 2;
    in.rgb = {255, 0,   0, 255, 0,   0, 0,   0,   255, 0,   0,   255,  // top row
              0,   255, 0, 0,   255, 0, 255, 255, 255, 255, 255, 255};
    const std::optional<CoverImage> out = shrunkToFit(in, 2);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->rgb, (std::vector<quint8>{128, 128, 0, 128, 128, 255}));
}

TEST(CoverScale, APixelBufferThatDoesNotMatchItsSizeIsLeftAlone)
{
    CoverImage broken = plain(1400, 1400);
    broken.rgb.pop_back();
    EXPECT_FALSE(shrunkToFit(broken, 1000));
    EXPECT_FALSE(shrunkToFit(CoverImage{}, 1000));
}

}  // namespace
}  // namespace quillet
