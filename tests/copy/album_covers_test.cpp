// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/album_covers.h"
#include "library/library_tree.h"
#include "support/gpod_artwork_fixture.h"
#include "support/jpeg_decode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillet {
namespace {

using test::GpodArtworkModel;
using test::GpodArtworkTrack;
using test::GpodCover;

enum class Entry { File, Folder, DanglingLink, Nothing };

TEST(CoverFile, AnyEntryCalledCoverJpgInAnyCaseCounts)
{
    using enum Entry;
    const struct {
        const char* name;
        Entry kind;
        bool holds;
    } cases[] = {
        {"cover.jpg", File, true},         {"COVER.JPG", File, true},     {"Cover.Jpg", Folder, true},
        {"cover.jpg", DanglingLink, true}, {".cover.jpg", File, false},   {"cover.jpeg", File, false},
        {"folder.jpg", File, false},       {"my cover.jpg", File, false}, {"", Nothing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " kind " << static_cast<int>(c.kind));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        switch (c.kind) {
        case Entry::File: {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            break;
        }
        case Entry::Folder:
            ASSERT_TRUE(QDir().mkdir(path));
            break;
        case Entry::DanglingLink:
            ASSERT_EQ(::symlink("/nonexistent/quillet-cover", QFile::encodeName(path).constData()), 0);
            break;
        case Entry::Nothing:
            break;
        }
        QFile other(dir.filePath(QStringLiteral("01 Song.mp3")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        EXPECT_EQ(holdsCoverFile(dir.path()), c.holds);
        EXPECT_EQ(holdsCoverFile(dir.path() + QLatin1Char('/')), c.holds);
    }
}

GpodCover coverOf(test::Rgb colour)
{
    return GpodCover{300, 300, colour, colour, colour, {255, 255, 255}};
}

/// The library as the copy run sees it: a track per written track, each holding its image id.
struct Written {
    Library library;
    std::vector<TrackRecord> tracks;
};

Written libraryOf(const test::GpodArtworkResult& result)
{
    Written w;
    for (size_t i = 0; i < result.imageIds.size(); ++i) {
        TrackDetails d;
        if (result.imageIds[i] != 0)
            d.ArtworkId = result.imageIds[i];
        w.library.Details.push_back(d);
        TrackRecord t;
        t.DetailIndex = static_cast<qint32>(i);
        w.tracks.push_back(t);
    }
    return w;
}

/// The colour at the centre of a JPEG's top-left quadrant.
test::Rgb topLeftOf(const QByteArray& jpeg)
{
    const std::optional<CoverImage> image = test::decodeJpeg(jpeg);
    EXPECT_TRUE(image);
    if (!image)
        return {};
    const size_t at = (static_cast<size_t>(image->height / 4) * static_cast<size_t>(image->width)
                       + static_cast<size_t>(image->width / 4))
                      * 3;
    return {image->rgb[at], image->rgb[at + 1], image->rgb[at + 2]};
}

class AlbumCoversTest : public testing::Test {
  protected:
    void SetUp() override
    {
        if (!test::gpodAvailable())
            GTEST_SKIP() << "this build has no libgpod";
        ASSERT_TRUE(m_dir.isValid());
    }
    QTemporaryDir m_dir;
};

TEST_F(AlbumCoversTest, EachAlbumsPictureIsDecodedAndEncodedOnceWhetherItsTracksShareARecordOrNot)
{
    const test::Rgb red{250, 10, 10};
    const test::Rgb blue{10, 10, 250};
    const struct {
        const char* name;
        GpodArtworkModel model;
        int sameCoverAs;  // -1: every track of the album has a record of its own with the same picture
    } layouts[] = {
        {"one record per track (video)", GpodArtworkModel::Video, -1},
        {"one record shared by the album (classic)", GpodArtworkModel::Classic, 0},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const bool shared = layout.sameCoverAs >= 0;
        const test::GpodArtworkResult result = test::writeGpodArtworkIPod(
            dir.path(), layout.model,
            {test::artworkTrack(1, QStringLiteral("Red"), coverOf(red)),
             test::artworkTrack(2, QStringLiteral("Red"), shared ? std::nullopt : std::optional(coverOf(red)),
                                layout.sameCoverAs),
             test::artworkTrack(3, QStringLiteral("Red"), std::nullopt),
             test::artworkTrack(4, QStringLiteral("Red"), shared ? std::nullopt : std::optional(coverOf(red)),
                                layout.sameCoverAs),
             test::artworkTrack(5, QStringLiteral("Blue"), coverOf(blue))});
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(result.imageIds[0] == result.imageIds[1], shared) << "libgpod's sharing changed";
        const Written w = libraryOf(result);

        AlbumCovers covers;
        const QString red1 = QStringLiteral("Artist\nRed");
        const QByteArray first = covers.jpegOf(w.library, w.tracks[0], dir.path(), red1);
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(covers.jpegOf(w.library, w.tracks[1], dir.path(), red1), first);
        EXPECT_TRUE(covers.jpegOf(w.library, w.tracks[2], dir.path(), red1).isEmpty());  // no cover
        EXPECT_EQ(covers.jpegOf(w.library, w.tracks[3], dir.path(), red1), first);
        // A record of its own with the same stored picture is known by its bytes, undecoded.
        EXPECT_EQ(covers.decodedPictures(), 1);
        EXPECT_EQ(covers.encodedPictures(), 1);
        const QByteArray second = covers.jpegOf(w.library, w.tracks[4], dir.path(), QStringLiteral("Artist\nBlue"));
        EXPECT_EQ(covers.decodedPictures(), 2);
        EXPECT_EQ(covers.encodedPictures(), 2);
        const test::Rgb r = topLeftOf(first);
        const test::Rgb b = topLeftOf(second);
        EXPECT_GT(r.r, 230);
        EXPECT_LT(r.b, 30);
        EXPECT_GT(b.b, 230);
        EXPECT_LT(b.r, 30);
    }
}

TEST_F(AlbumCoversTest, ArtworkThatCannotBeReadGivesNoCover)
{
    const test::GpodArtworkResult result = test::writeGpodArtworkIPod(
        m_dir.path(), GpodArtworkModel::Video, {test::artworkTrack(1, QStringLiteral("A"), coverOf({250, 10, 10}))});
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    const Written w = libraryOf(result);
    const QString artwork = m_dir.path() + QStringLiteral("/iPod_Control/Artwork");
    for (const QString& name : QDir(artwork).entryList({QStringLiteral("*.ithmb")}, QDir::Files))
        ASSERT_TRUE(QFile::resize(artwork + QLatin1Char('/') + name, 100));
    AlbumCovers covers;
    EXPECT_TRUE(covers.jpegOf(w.library, w.tracks[0], m_dir.path(), QStringLiteral("A")).isEmpty());
    // A track the library holds no details for, and one on an iPod that is not there.
    TrackRecord stray;
    stray.DetailIndex = 7;
    EXPECT_TRUE(covers.jpegOf(w.library, stray, m_dir.path(), QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(
        covers.jpegOf(w.library, w.tracks[0], m_dir.path() + QStringLiteral("/gone"), QStringLiteral("B")).isEmpty());
    EXPECT_EQ(covers.encodedPictures(), 0);
}

}  // namespace
}  // namespace quillet
