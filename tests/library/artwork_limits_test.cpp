// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Cover formats far beyond any real iPod's (a device description and ArtworkDB that claim
// 32767 x 32767 frames): they are passed over before a byte of them is read, and the picture
// comes from its next smaller format, or is no cover at all.

#include "library/artwork_db.h"
#include "library/library_tree.h"
#include "support/gpod_artwork_fixture.h"
#include "support/oversize_artwork.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace quillet {
namespace {

using test::GpodArtworkModel;
using test::GpodCover;
using test::NanoAlbumArtFormat;

const GpodCover kPicture{300, 300, {200, 40, 120}, {20, 220, 60}, {10, 90, 240}, {255, 255, 255}};

/// An iPod video (formats 1029, 200 x 200, and 1028, 100 x 100) with one track and `kPicture`,
/// whose formats are then declared and stored as `large` and `small` pixels square or oblong.
struct Sizes {
    int width, height;
};

void writeIPod(const QString& root, Sizes large, Sizes small, quint32* imageId)
{
    const test::GpodArtworkResult written = test::writeGpodArtworkIPod(
        root, GpodArtworkModel::Video, {test::artworkTrack(1, QStringLiteral("A"), kPicture)});
    ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
    *imageId = written.imageIds[0];
    const NanoAlbumArtFormat formats[] = {{1029, large.width, large.height, "4C353635"},
                                          {1028, small.width, small.height, "4C353635"}};
    ASSERT_EQ(test::writeAlbumArtFormats(root, formats), QString());
    if (large.width != 200 || large.height != 200) {
        ASSERT_EQ(test::enlargeArtworkFormat(root, 1029, large.width, large.height), QString());
    }
    if (small.width != 100 || small.height != 100) {
        ASSERT_EQ(test::enlargeArtworkFormat(root, 1028, small.width, small.height), QString());
    }
}

/// The cover is the 100 x 100 thumbnail libgpod wrote: its size and its quadrants' colours.
void expectSmallThumbnail(const CoverImage& cover)
{
    ASSERT_EQ(cover.width, 100);
    ASSERT_EQ(cover.height, 100);
    ASSERT_EQ(cover.rgb.size(), 100u * 100u * 3u);
    for (const auto& [fx, fy] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}) {
        const test::Rgb want = kPicture.colourAt(fx, fy);
        const size_t at = (static_cast<size_t>(fy * 100) * 100 + static_cast<size_t>(fx * 100)) * 3;
        EXPECT_LE(std::abs(cover.rgb[at] - want.r), 8) << fx << "," << fy;
        EXPECT_LE(std::abs(cover.rgb[at + 1] - want.g), 4) << fx << "," << fy;
        EXPECT_LE(std::abs(cover.rgb[at + 2] - want.b), 8) << fx << "," << fy;
    }
}

class ArtworkLimits : public testing::Test {
  protected:
    void SetUp() override
    {
        if (!test::gpodAvailable())
            GTEST_SKIP() << "this build has no libgpod";
    }
};

TEST_F(ArtworkLimits, AFormatBeyondTheLimitsGivesWayToTheNextSmallerOne)
{
    const struct {
        const char* what;
        Sizes large;
        int side;  // of the cover read: 100 is the small format's
    } cases[] = {
        {"32767 x 32767, 2 GB a picture", {32767, 32767}, 100},
        {"2049 x 2049, just beyond the limit", {2049, 2049}, 100},
        {"4096 x 16: too wide, though only 128 kB", {4096, 16}, 100},
        {"16 x 4096: too tall", {16, 4096}, 100},
        {"2048 x 2048, at the limit, is decoded", {2048, 2048}, 2048},
        {"as libgpod wrote it", {200, 200}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        quint32 id = 0;
        ASSERT_NO_FATAL_FAILURE(writeIPod(dir.path(), c.large, {100, 100}, &id));

        const ArtworkDB artwork(dir.path());
        const std::optional<CoverImage> cover = artwork.cover(id);
        ASSERT_TRUE(cover);
        if (c.side == 100) {
            expectSmallThumbnail(*cover);
        } else {
            EXPECT_EQ(cover->width, c.side);
            EXPECT_EQ(cover->height, c.side);
        }
    }
}

TEST_F(ArtworkLimits, APictureWithOnlyFormatsBeyondTheLimitsHasNoCover)
{
    const struct {
        const char* what;
        Sizes large, small;
    } cases[] = {
        {"both 32767 x 32767", {32767, 32767}, {32767, 32767}},
        {"32767 x 32767 and 2049 x 2049", {32767, 32767}, {2049, 2049}},
        {"4096 x 16 and 16 x 4096", {4096, 16}, {16, 4096}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        quint32 id = 0;
        ASSERT_NO_FATAL_FAILURE(writeIPod(dir.path(), c.large, c.small, &id));

        const ArtworkDB artwork(dir.path());
        ASSERT_TRUE(artwork.image(id)) << "the record is read; only its pictures are refused";
        EXPECT_FALSE(artwork.cover(id));
        // The preview asks through TrackCovers, which obeys the same limits.
        Library library;
        library.Details.resize(1);
        library.Details[0].ArtworkId = id;
        TrackRecord track;
        track.DetailIndex = 0;
        TrackCovers covers;
        EXPECT_FALSE(covers.cover(library, track, dir.path()));
    }
}

}  // namespace
}  // namespace quillet
