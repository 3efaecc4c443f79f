// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The cover of a sound in the preview window: read off the iPod's artwork database when the
// preview opens, shown above the player's controls, scaled to fit 200 x 200.

#include "library/artwork_db.h"
#include "ui/preview_window.h"

#include "support/gpod_artwork_fixture.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <filesystem>

namespace quillet::test {
namespace {

CoverImage solidCover(int width, int height, Rgb colour)
{
    CoverImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.rgb.insert(image.rgb.end(), {colour.r, colour.g, colour.b});
    return image;
}

void expectNear(QRgb got, Rgb want)
{
    EXPECT_LE(std::abs(qRed(got) - want.r), 8);
    EXPECT_LE(std::abs(qGreen(got) - want.g), 4);
    EXPECT_LE(std::abs(qBlue(got) - want.b), 8);
}

TEST_F(WindowTest, APreviewCoverIsScaledToFitTwoHundredPixels)
{
    plugSmallIPod();
    Form1& w = start();
    clickRow(w.lstArtists, 1);
    clickRow(w.lstSongs, 2);  // Noon, a real sound
    w.mnuPreview_Click();
    PreviewWindow* preview = w.previewWindow();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(preview->coverLabel().isVisible()) << "a sound without a cover looks as before";
    const int heightWithout = preview->height();

    const struct {
        int width, height;
        QSize shown;
    } cases[] = {
        {320, 320, {200, 200}},  // larger: scaled down
        {200, 134, {200, 134}},  // a padded cover's picture already fits
        {100, 50, {200, 100}},   // smaller: scaled up to fit
        {56, 300, {37, 200}},    // tall and narrow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        preview->setCover(solidCover(c.width, c.height, {250, 10, 10}));
        EXPECT_TRUE(preview->coverLabel().isVisible());
        const QPixmap pixmap = preview->coverLabel().pixmap();
        EXPECT_NEAR(pixmap.width(), c.shown.width(), 1);
        EXPECT_NEAR(pixmap.height(), c.shown.height(), 1);
        expectNear(pixmap.toImage().pixel(pixmap.width() / 2, pixmap.height() / 2), {250, 10, 10});
        EXPECT_EQ(preview->height(), heightWithout + pixmap.height()) << "the window grows by the cover";
    }
    preview->setCover(std::nullopt);
    EXPECT_FALSE(preview->coverLabel().isVisible());
    EXPECT_EQ(preview->height(), heightWithout);
}

TEST_F(WindowTest, PreviewShowsTheTrackCoverFromTheIPodAboveTheControls)
{
    if (!gpodAvailable())
        GTEST_SKIP() << "this build has no libgpod";
    plugSmallIPod();
    // The small iPod gets the artwork database and thumbnails libgpod writes for an iPod video.
    QTemporaryDir gpod;
    ASSERT_TRUE(gpod.isValid());
    GpodArtworkTrack art;
    art.track.title = QStringLiteral("Noon");
    art.track.artist = QStringLiteral("Alpha Band");
    art.track.album = QStringLiteral("First Light");
    art.track.filetype = QStringLiteral("WAV audio file");
    art.track.ipodPath = QStringLiteral(":iPod_Control:Music:F01:AAAB.wav");
    art.cover = GpodCover{300, 200, {200, 40, 120}, {20, 220, 60}, {10, 90, 240}, {255, 255, 255}};
    const GpodArtworkResult written = writeGpodArtworkIPod(gpod.path(), GpodArtworkModel::Video, {art});
    ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
    std::filesystem::copy((gpod.path() + QStringLiteral("/iPod_Control/Artwork")).toStdString(),
                          (ipodRoot() + QStringLiteral("/iPod_Control/Artwork")).toStdString());

    Form1& w = start();
    // What the readers keep for each track: its image id among the details (Noon's only).
    Library& library = w.library();
    library.Details.clear();
    for (ArtistRecord& artist : library.Artists)
        for (AlbumRecord& album : artist.Albums)
            for (TrackRecord& track : album.Tracks) {
                track.DetailIndex = static_cast<qint32>(library.Details.size());
                TrackDetails details;
                if (track.Title == QStringLiteral("Noon"))
                    details.ArtworkId = written.imageIds[0];
                library.Details.push_back(details);
            }

    clickRow(w.lstArtists, 1);
    clickRow(w.lstSongs, 2);  // Noon
    w.mnuPreview_Click();
    PreviewWindow* preview = w.previewWindow();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(prompter.shown.empty());
    const QLabel& cover = preview->coverLabel();
    ASSERT_TRUE(cover.isVisible());
    const QImage shown = cover.pixmap().toImage();
    EXPECT_EQ(shown.width(), 200);
    EXPECT_NEAR(shown.height(), 134, 1);
    expectNear(shown.pixel(50, 30), {200, 40, 120});
    expectNear(shown.pixel(150, 30), {20, 220, 60});
    expectNear(shown.pixel(50, 100), {10, 90, 240});
    expectNear(shown.pixel(150, 100), {255, 255, 255});
    // Above the controls: the play button lies below the cover.
    const QWidget* play = preview->findChild<QWidget*>(QStringLiteral("cmdPlayPause"));
    ASSERT_NE(play, nullptr);
    EXPECT_LE(cover.geometry().bottom(), play->mapTo(preview, QPoint(0, 0)).y());
    // Once the player has opened the file: a sound has no video to hide the cover.
    ASSERT_TRUE(waitForThePlayer(*preview));
    EXPECT_TRUE(cover.isVisible());

    clickRow(w.lstSongs, 1);  // Morning, no cover
    w.mnuPreview_Click();
    EXPECT_FALSE(cover.isVisible()) << "the last cover does not stay";

    if (const char* shots = std::getenv("QUILLET_SHOTS_DIR")) {
        clickRow(w.lstSongs, 2);
        w.mnuPreview_Click();
        ASSERT_TRUE(waitForThePlayer(*preview));
        preview->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/preview-with-cover.png"));
    }
}

}  // namespace
}  // namespace quillet::test
