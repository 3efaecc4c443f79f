// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The covers a copy run writes are at most kMaxCoverSide pixels a side: a larger picture on the
// iPod (here a 1400 x 1400 format that libgpod fills) is scaled down with its aspect ratio kept,
// and still encoded once for its whole album.

#include "copy/album_covers.h"
#include "library/library_tree.h"
#include "support/gpod_artwork_fixture.h"
#include "support/jpeg_decode.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace quillet {
namespace {

using test::GpodArtworkModel;
using test::GpodCover;
using test::NanoAlbumArtFormat;

constexpr NanoAlbumArtFormat kLargeFormats[] = {
    {1090, 1400, 1400, "4C353635"},
    {1078, 80, 80, "4C353635"},
};

GpodCover pictureOf(int width, int height)
{
    return GpodCover{width, height, {200, 40, 120}, {20, 220, 60}, {10, 90, 240}, {255, 255, 255}};
}

TEST(CoverLimits, APictureLargerThanTheLimitIsScaledDownKeepingItsShapeOncePerAlbum)
{
    if (!test::gpodAvailable())
        GTEST_SKIP() << "this build has no libgpod";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* album;
        GpodCover picture;
        int width, height;  // of the JPEG
    } albums[] = {
        {"Square", pictureOf(300, 300), 1000, 1000},
        {"Wide", pictureOf(300, 150), 1000, 500},
        {"Tall", pictureOf(150, 300), 500, 1000},
    };
    std::vector<test::GpodArtworkTrack> tracks;
    for (const auto& a : albums)
        tracks.push_back(
            test::artworkTrack(static_cast<int>(tracks.size() + 1), QString::fromUtf8(a.album), a.picture));
    tracks.push_back(test::artworkTrack(4, QStringLiteral("Square"), std::nullopt, 0));  // Square's second track
    const test::GpodArtworkResult written =
        test::writeGpodArtworkIPod(dir.path(), GpodArtworkModel::NanoSQLite, tracks, kLargeFormats);
    ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();

    Library library;
    std::vector<TrackRecord> records;
    for (size_t i = 0; i < written.imageIds.size(); ++i) {
        ASSERT_NE(written.imageIds[i], 0u);
        TrackDetails details;
        details.ArtworkId = written.imageIds[i];
        library.Details.push_back(details);
        TrackRecord t;
        t.DetailIndex = static_cast<qint32>(i);
        records.push_back(t);
    }
    // As read off the iPod, before any scaling: the whole 1400-pixel frame, padding cut off.
    const std::optional<CoverImage> onIPod = ArtworkDB(dir.path()).cover(written.imageIds[1]);
    ASSERT_TRUE(onIPod);
    EXPECT_EQ(onIPod->width, 1400);
    EXPECT_EQ(onIPod->height, 700);

    AlbumCovers covers;
    for (size_t i = 0; i < std::size(albums); ++i) {
        const auto& a = albums[i];
        SCOPED_TRACE(a.album);
        const QByteArray jpeg = covers.jpegOf(library, records[i], dir.path(), QString::fromUtf8(a.album));
        const std::optional<CoverImage> image = test::decodeJpeg(jpeg);
        ASSERT_TRUE(image) << "not a JPEG file libjpeg reads";
        EXPECT_EQ(image->width, a.width);
        EXPECT_EQ(image->height, a.height);
        ASSERT_EQ(image->rgb.size(), static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 3);
        // Each quadrant's colour at its centre, within 5-6-5 rounding and JPEG loss.
        for (const auto& [fx, fy] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}) {
            SCOPED_TRACE(testing::Message() << "at " << fx << "," << fy);
            const test::Rgb want = a.picture.colourAt(fx, fy);
            const size_t at = (static_cast<size_t>(fy * image->height) * static_cast<size_t>(image->width)
                               + static_cast<size_t>(fx * image->width))
                              * 3;
            EXPECT_LE(std::abs(image->rgb[at] - want.r), 12);
            EXPECT_LE(std::abs(image->rgb[at + 1] - want.g), 12);
            EXPECT_LE(std::abs(image->rgb[at + 2] - want.b), 12);
        }
        if (i == 0) {
            EXPECT_EQ(covers.jpegOf(library, records[3], dir.path(), QStringLiteral("Square")), jpeg)
                << "the album's second track gets the same JPEG";
            EXPECT_EQ(covers.encodedPictures(), 1);
        }
    }
    EXPECT_EQ(covers.encodedPictures(), 3);
}

}  // namespace
}  // namespace quillet
