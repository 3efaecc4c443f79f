// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/artwork_db.h"
#include "library/library_tree.h"
#include "library/sqlite_handles.h"

#include "support/gpod_artwork_fixture.h"
#include "support/little_endian.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace quillet {
namespace {

using test::getU32;
using test::GpodArtworkModel;
using test::GpodArtworkTrack;
using test::GpodCover;
using test::putU16;
using test::putU32;
using test::Rgb;

const QString kArtworkFolder = QStringLiteral("/iPod_Control/Artwork");

// Known colours: one quadrant white, to show that 5-6-5 white comes back as 255 exactly.
GpodCover coverOf(int width, int height)
{
    GpodCover c;
    c.width = width;
    c.height = height;
    c.topLeft = {200, 40, 120};
    c.topRight = {20, 220, 60};
    c.bottomLeft = {10, 90, 240};
    c.bottomRight = {255, 255, 255};
    return c;
}

/// The size a picture gets in a square frame of `side`, as libgpod scales it (to within a pixel).
void expectFittedSize(const CoverImage& image, const GpodCover& picture, int side)
{
    const double scale = static_cast<double>(side) / std::max(picture.width, picture.height);
    EXPECT_NEAR(image.width, picture.width * scale, 1.0);
    EXPECT_NEAR(image.height, picture.height * scale, 1.0);
}

Rgb pixelAt(const CoverImage& image, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
    return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

/// Every quadrant's colour at its centre and near the picture's own corners (where padding would
/// show as black if it were not cut off), within 5-6-5 rounding: 8 levels of red and blue, 4 of
/// green. White must come back as 255 exactly.
void expectColours(const CoverImage& image, const GpodCover& picture)
{
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.rgb.size(), static_cast<size_t>(image.width * image.height * 3));
    const int w = image.width;
    const int h = image.height;
    const struct {
        int x, y;
    } points[] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4},
                  {1, 1},         {w - 2, 1},         {1, h - 2},         {w - 2, h - 2}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y << " of " << w << "x" << h);
        const Rgb want = picture.colourAt((p.x + 0.5) / w, (p.y + 0.5) / h);
        const Rgb got = pixelAt(image, p.x, p.y);
        EXPECT_LE(std::abs(got.r - want.r), 8);
        EXPECT_LE(std::abs(got.g - want.g), 4);
        EXPECT_LE(std::abs(got.b - want.b), 8);
        if (want.r == 255 && want.g == 255 && want.b == 255) {
            EXPECT_EQ(got.r, 255);
            EXPECT_EQ(got.g, 255);
            EXPECT_EQ(got.b, 255);
        }
    }
}

/// What lies under the Artwork folder, name and content hash, to show that reading wrote nothing.
std::map<QString, QByteArray> snapshot(const QString& root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root + kArtworkFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        files[path] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    return files;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

/// Where the records of a libgpod-written ArtworkDB lie: image records in order, and each one's
/// thumbnail objects by format id.
struct Layout {
    struct Image {
        qsizetype mhii = 0;
        qsizetype firstContainer = 0;
        std::map<quint32, qsizetype> mhni;  // format id -> position
    };
    std::vector<Image> images;
    std::map<quint32, qsizetype> mhif;  // format id -> position
};

Layout layoutOf(const QByteArray& db)
{
    Layout layout;
    for (qsizetype pos = db.indexOf("mhii"); pos >= 0; pos = db.indexOf("mhii", pos + 4)) {
        Layout::Image image;
        image.mhii = pos;
        image.firstContainer = pos + static_cast<qsizetype>(getU32(db, pos + 4));
        const qsizetype end = pos + static_cast<qsizetype>(getU32(db, pos + 8));
        for (qsizetype n = db.indexOf("mhni", pos); n >= 0 && n < end; n = db.indexOf("mhni", n + 4))
            image.mhni[getU32(db, n + 16)] = n;
        layout.images.push_back(image);
    }
    for (qsizetype pos = db.indexOf("mhif"); pos >= 0; pos = db.indexOf("mhif", pos + 4))
        layout.mhif[getU32(db, pos + 16)] = pos;
    return layout;
}

/// Replaces the UTF-16 file name of a thumbnail object by `name` of the same length.
void renameThumbnailFile(QByteArray& db, qsizetype mhni, const QString& name)
{
    const qsizetype mhod = mhni + static_cast<qsizetype>(getU32(db, mhni + 4));
    const qsizetype body = mhod + static_cast<qsizetype>(getU32(db, mhod + 4));
    ASSERT_EQ(getU32(db, body), static_cast<quint32>(name.size() * 2)) << "names must keep their length";
    for (qsizetype i = 0; i < name.size(); ++i)
        putU16(db, body + 12 + 2 * i, name[i].unicode());
}

// ---------------------------------------------------------------------------------------------
// Decoding crafted thumbnails: the bit expansion and where the padding is cut.

TEST(ArtworkDecode, FiveAndSixBitsExpandByReplicatingTheirHighBits)
{
    const struct {
        quint16 pixel;
        Rgb want;
    } cases[] = {
        {0xFFFF, {255, 255, 255}},  // white stays white
        {0x0000, {0, 0, 0}},       {0xF800, {255, 0, 0}}, {0x07E0, {0, 255, 0}},
        {0x001F, {0, 0, 255}},     {0x0821, {8, 4, 8}},  // the lowest step of each channel: 1 -> 8, 1 -> 4, 1 -> 8
        {0x8410, {132, 130, 132}},                       // 16, 32, 16: high bits copied below
        {0x7BEF, {123, 125, 123}},                       // 15, 31, 15
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pixel);
        ArtworkThumbnail t;
        t.byteSize = 2;
        t.width = 1;
        t.height = 1;
        const ArtworkFormat f{1, 1, 1, ArtworkPixelFormat::Rgb565LittleEndian};
        QByteArray bytes;
        bytes.append(static_cast<char>(c.pixel & 0xFF));
        bytes.append(static_cast<char>(c.pixel >> 8));
        const std::optional<CoverImage> image = decodeThumbnail(t, f, bytes);
        ASSERT_TRUE(image);
        const Rgb got = pixelAt(*image, 0, 0);
        EXPECT_EQ(got.r, c.want.r);
        EXPECT_EQ(got.g, c.want.g);
        EXPECT_EQ(got.b, c.want.b);
    }
}

TEST(ArtworkDecode, PaddingIsCutAndRowsFollowTheFrameWidth)
{
    // A 4 x 3 frame; pixel value = 0x0800 * (10 * row + column) keeps each one distinct in red.
    // Stored width 3 and height 3 with padding 1 and 1: the picture is columns 1-2, rows 1-2.
    const ArtworkFormat f{7, 4, 3, ArtworkPixelFormat::Rgb565LittleEndian};
    QByteArray bytes;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const quint16 v = static_cast<quint16>((row * 4 + col) << 11);
            bytes.append(static_cast<char>(v & 0xFF));
            bytes.append(static_cast<char>(v >> 8));
        }
    ArtworkThumbnail t;
    t.byteSize = 24;
    t.width = 3;
    t.height = 3;
    t.horizontalPadding = 1;
    t.verticalPadding = 1;
    const std::optional<CoverImage> image = decodeThumbnail(t, f, bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 2);
    ASSERT_EQ(image->height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const unsigned r5 = static_cast<unsigned>((y + 1) * 4 + (x + 1));
            EXPECT_EQ(pixelAt(*image, x, y).r, static_cast<quint8>((r5 << 3) | (r5 >> 2))) << x << "," << y;
        }
}

TEST(ArtworkDecode, NumbersThatDoNotFitTogetherDecodeNothing)
{
    const ArtworkFormat f{7, 4, 4, ArtworkPixelFormat::Rgb565LittleEndian};
    const QByteArray frame(32, '\x11');
    const ArtworkThumbnail good{7, QStringLiteral(":F7_1.ithmb"), 0, 32, 0, 0, 4, 4};
    ASSERT_TRUE(decodeThumbnail(good, f, frame));

    const struct {
        const char* what;
        std::function<void(ArtworkThumbnail&, ArtworkFormat&, QByteArray&)> damage;
    } cases[] = {
        {"size is not a frame", [](ArtworkThumbnail& t, ArtworkFormat&, QByteArray&) { t.byteSize = 30; }},
        {"fewer bytes than the size", [](ArtworkThumbnail&, ArtworkFormat&, QByteArray& b) { b.chop(2); }},
        {"wider than the frame", [](ArtworkThumbnail& t, ArtworkFormat&, QByteArray&) { t.width = 5; }},
        {"taller than the frame", [](ArtworkThumbnail& t, ArtworkFormat&, QByteArray&) { t.height = 5; }},
        {"padding covers the width", [](ArtworkThumbnail& t, ArtworkFormat&, QByteArray&) { t.horizontalPadding = 4; }},
        {"padding covers the height", [](ArtworkThumbnail& t, ArtworkFormat&, QByteArray&) { t.verticalPadding = 4; }},
        {"negative padding", [](ArtworkThumbnail& t, ArtworkFormat&, QByteArray&) { t.horizontalPadding = -1; }},
        {"negative width", [](ArtworkThumbnail& t, ArtworkFormat&, QByteArray&) { t.width = -4; }},
        {"not 5-6-5 little-endian",
         [](ArtworkThumbnail&, ArtworkFormat& fm, QByteArray&) { fm.pixels = ArtworkPixelFormat::Other; }},
        {"empty frame",
         [](ArtworkThumbnail& t, ArtworkFormat& fm, QByteArray& b) {
             fm.frameWidth = 0;
             t.byteSize = 0;
             b.clear();
         }},
    };
    for (const auto& c : cases) {
        ArtworkThumbnail t = good;
        ArtworkFormat fm = f;
        QByteArray bytes = frame;
        c.damage(t, fm, bytes);
        EXPECT_FALSE(decodeThumbnail(t, fm, bytes)) << c.what;
    }
}

TEST(ArtworkFormats, AlbumArtListOfADeviceDescription)
{
    const QByteArray plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>ImageSpecifications</key><array><dict><key>FormatId</key><integer>1019</integer>"
        "<key>RenderWidth</key><integer>720</integer><key>RenderHeight</key><integer>480</integer>"
        "<key>PixelFormat</key><string>4C353635</string></dict></array>"
        "<key>AlbumArt</key><array>"
        "<dict><key>FormatId</key><integer>1073</integer><key>RenderWidth</key><integer>240</integer>"
        "<key>RenderHeight</key><integer>240</integer><key>PixelFormat</key><string>4C353635</string>"
        "<key>Crop</key><dict><key>x</key><integer>1</integer></dict></dict>"
        "<dict><key>FormatId</key><integer>1081</integer><key>RenderWidth</key><integer>320</integer>"
        "<key>RenderHeight</key><integer>320</integer><key>PixelFormat</key><string>42353635</string></dict>"
        "<dict><key>FormatId</key><integer>1090</integer><key>RenderWidth</key><integer>64</integer>"
        "<key>RenderHeight</key><integer>32</integer><key>PixelFormat</key><integer>1278555701</integer></dict>"
        "<dict><key>FormatId</key><integer>1091</integer><key>PixelFormat</key><string>4C353635</string></dict>"
        "</array></dict></plist>";
    const std::vector<ArtworkFormat> formats = parseAlbumArtFormats(plist);
    ASSERT_EQ(formats.size(), 3u);  // the photo format is not a cover format; 1091 has no size
    EXPECT_EQ(formats[0].id, 1073u);
    EXPECT_EQ(formats[0].frameWidth, 240);
    EXPECT_EQ(formats[0].pixels, ArtworkPixelFormat::Rgb565LittleEndian);
    EXPECT_EQ(formats[1].id, 1081u);
    EXPECT_EQ(formats[1].pixels, ArtworkPixelFormat::Other);  // big-endian 5-6-5
    EXPECT_EQ(formats[2].id, 1090u);
    EXPECT_EQ(formats[2].frameWidth, 64);
    EXPECT_EQ(formats[2].frameHeight, 32);
    EXPECT_EQ(formats[2].pixels, ArtworkPixelFormat::Rgb565LittleEndian);  // 'L565' as a number

    EXPECT_TRUE(parseAlbumArtFormats("not xml at all").empty());
    EXPECT_TRUE(parseAlbumArtFormats("<plist><dict><key>AlbumArt</key><array><dict>").empty());
}

// ---------------------------------------------------------------------------------------------
// Databases written by libgpod.

class GpodArtwork : public testing::Test {
  protected:
    void SetUp() override
    {
        if (!test::gpodAvailable())
            GTEST_SKIP() << "this build has no libgpod";
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path();
    }

    test::GpodArtworkResult write(GpodArtworkModel model, const std::vector<GpodArtworkTrack>& tracks)
    {
        test::GpodArtworkResult result = test::writeGpodArtworkIPod(m_root, model, tracks);
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        return result;
    }

    QTemporaryDir m_dir;
    QString m_root;
};

TEST_F(GpodArtwork, CoversOfEachModelDecodeToTheirColoursAtTheLargestFormat)
{
    const struct {
        const char* name;
        GpodArtworkModel model;
        int side;  // the largest 5-6-5 little-endian format of the model
    } models[] = {
        {"video", GpodArtworkModel::Video, 200},
        {"classic", GpodArtworkModel::Classic, 320},
        {"nano (SQLite; its 320 x 320 format is big-endian)", GpodArtworkModel::NanoSQLite, 240},
    };
    const std::vector<GpodCover> pictures = {coverOf(300, 300), coverOf(300, 200), coverOf(200, 300), coverOf(64, 64)};
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        std::vector<GpodArtworkTrack> tracks;
        for (size_t i = 0; i < pictures.size(); ++i)
            tracks.push_back(
                test::artworkTrack(static_cast<int>(i + 1), QStringLiteral("Album %1").arg(i), pictures[i]));
        tracks.push_back(test::artworkTrack(9, QStringLiteral("No Cover"), std::nullopt));
        const test::GpodArtworkResult written = test::writeGpodArtworkIPod(dir.path(), m.model, tracks);
        ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
        const auto before = snapshot(dir.path());

        ArtworkDB artwork(dir.path());
        for (size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "picture " << pictures[i].width << "x" << pictures[i].height);
            ASSERT_NE(written.imageIds[i], 0u);
            const std::optional<CoverImage> cover = artwork.cover(written.imageIds[i]);
            ASSERT_TRUE(cover);
            expectFittedSize(*cover, pictures[i], m.side);
            expectColours(*cover, pictures[i]);
            const ArtworkImage* record = artwork.image(written.imageIds[i]);
            ASSERT_TRUE(record);
            EXPECT_EQ(record->trackDbid, written.dbids[i]);
        }
        EXPECT_EQ(written.imageIds.back(), 0u);
        EXPECT_FALSE(artwork.cover(0));
        EXPECT_FALSE(artwork.cover(written.imageIds[0] + 1000));
        EXPECT_EQ(snapshot(dir.path()), before) << "reading changed the Artwork folder";
    }
}

TEST_F(GpodArtwork, PaddedThumbnailsAreStoredWithTheirLeadingPadding)
{
    // The field layout itself, as libgpod writes it for a 300 x 200 picture in a 200 x 200 frame.
    const test::GpodArtworkResult written =
        write(GpodArtworkModel::Video, {test::artworkTrack(1, QStringLiteral("Wide"), coverOf(300, 200)),
                                        test::artworkTrack(2, QStringLiteral("Tall"), coverOf(200, 300))});
    ArtworkDB artwork(m_root);
    const ArtworkImage* wide = artwork.image(written.imageIds[0]);
    const ArtworkImage* tall = artwork.image(written.imageIds[1]);
    ASSERT_TRUE(wide && tall);
    const auto large = [](const ArtworkImage& image) {
        for (const ArtworkThumbnail& t : image.thumbnails)
            if (t.formatId == 1029)
                return t;
        return ArtworkThumbnail{};
    };
    const ArtworkThumbnail w = large(*wide);
    EXPECT_EQ(w.fileName, QStringLiteral(":F1029_1.ithmb"));
    EXPECT_EQ(w.byteSize, 80000u);
    EXPECT_EQ(w.offset, 0u);
    EXPECT_EQ(w.width, 200);
    EXPECT_EQ(w.verticalPadding, 33);
    EXPECT_EQ(w.height, 167);
    EXPECT_EQ(w.horizontalPadding, 0);
    const ArtworkThumbnail t = large(*tall);
    EXPECT_EQ(t.offset, 80000u);
    EXPECT_EQ(t.horizontalPadding, 33);
    EXPECT_EQ(t.width, 167);
    EXPECT_EQ(t.height, 200);
    EXPECT_EQ(wide->thumbnails.size(), 2u);  // 1029 and 1028
}

TEST_F(GpodArtwork, TracksOfAnAlbumShareOneImageRecordNamedAfterTheFirst)
{
    const GpodCover picture = coverOf(300, 300);
    const test::GpodArtworkResult written =
        write(GpodArtworkModel::Classic, {test::artworkTrack(1, QStringLiteral("Shared"), picture),
                                          test::artworkTrack(2, QStringLiteral("Shared"), std::nullopt, 0),
                                          test::artworkTrack(3, QStringLiteral("Shared"), std::nullopt, 0)});
    ASSERT_NE(written.imageIds[0], 0u);
    ASSERT_EQ(written.imageIds[1], written.imageIds[0]) << "libgpod no longer shares the record";
    ASSERT_EQ(written.imageIds[2], written.imageIds[0]);
    ArtworkDB artwork(m_root);
    const ArtworkImage* record = artwork.image(written.imageIds[1]);
    ASSERT_TRUE(record);
    // The record's own track id names the first track only: the others are found by its id.
    EXPECT_EQ(record->trackDbid, written.dbids[0]);
    EXPECT_NE(record->trackDbid, written.dbids[1]);
    for (quint32 id : written.imageIds) {
        const std::optional<CoverImage> cover = artwork.cover(id);
        ASSERT_TRUE(cover);
        expectColours(*cover, picture);
    }
}

TEST_F(GpodArtwork, NanoFormatsComeFromItsDeviceDescription)
{
    const test::GpodArtworkResult written =
        write(GpodArtworkModel::NanoSQLite, {test::artworkTrack(1, QStringLiteral("A"), coverOf(300, 300))});
    ArtworkDB artwork(m_root);
    const ArtworkImage* record = artwork.image(written.imageIds[0]);
    ASSERT_TRUE(record);
    std::map<quint32, int> widths;
    for (const ArtworkThumbnail& t : record->thumbnails)
        widths[t.formatId] = t.width;
    // libgpod wrote the big-endian format too, the largest of all; it is skipped, not guessed.
    EXPECT_EQ(widths, (std::map<quint32, int>{{1073, 240}, {1078, 80}, {1081, 320}}));
    ASSERT_TRUE(artwork.format(1081));
    EXPECT_EQ(artwork.format(1081)->pixels, ArtworkPixelFormat::Other);
    const std::optional<CoverImage> cover = artwork.cover(written.imageIds[0]);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->width, 240);
}

TEST_F(GpodArtwork, NanoLibraryNamesEachTracksImageRecord)
{
    // The SQLite library holds the image record's id as item.artwork_cache_id, with
    // artwork_status 1; a track without a cover has neither.
    const test::GpodArtworkResult written =
        write(GpodArtworkModel::NanoSQLite, {test::artworkTrack(1, QStringLiteral("A"), coverOf(300, 300)),
                                             test::artworkTrack(2, QStringLiteral("B"), std::nullopt),
                                             test::artworkTrack(3, QStringLiteral("C"), coverOf(300, 200))});
    sqlite3* raw = nullptr;
    const QByteArray path = (m_root + QStringLiteral("/iPod_Control/iTunes/iTunes Library.itlp/Library.itdb")).toUtf8();
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const SqliteDatabase db(raw);
    sqlite3_stmt* rawStatement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.get(), "SELECT title, artwork_cache_id, artwork_status FROM item ORDER BY title",
                                 -1, &rawStatement, nullptr),
              SQLITE_OK);
    const SqliteStatement statement(rawStatement);
    std::map<QString, std::pair<qint64, qint64>> items;
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        items[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)))] = {
            sqlite3_column_int64(statement.get(), 1), sqlite3_column_int64(statement.get(), 2)};
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[QStringLiteral("Song 1")].first, written.imageIds[0]);
    EXPECT_EQ(items[QStringLiteral("Song 1")].second, 1);
    EXPECT_EQ(items[QStringLiteral("Song 2")].first, 0);
    EXPECT_EQ(items[QStringLiteral("Song 3")].first, written.imageIds[2]);
    ArtworkDB artwork(m_root);
    EXPECT_TRUE(artwork.cover(static_cast<quint32>(items[QStringLiteral("Song 3")].first)));
}

TEST_F(GpodArtwork, NothingIsReadBeforeTheFirstQuestion)
{
    // Made before the iPod has any artwork: a reader that read at construction would find none.
    ArtworkDB artwork(m_root);
    EXPECT_FALSE(artwork.isRead());
    const test::GpodArtworkResult written =
        write(GpodArtworkModel::Video, {test::artworkTrack(1, QStringLiteral("A"), coverOf(100, 100))});
    EXPECT_FALSE(artwork.isRead());
    EXPECT_TRUE(artwork.cover(written.imageIds[0]));
    EXPECT_TRUE(artwork.isRead());
}

TEST_F(GpodArtwork, ThumbnailsSpreadOverSeveralFilesOfAFormat)
{
    const std::vector<GpodCover> pictures = {coverOf(300, 300), coverOf(300, 200), coverOf(200, 300)};
    const test::GpodArtworkResult written =
        write(GpodArtworkModel::Video, {test::artworkTrack(1, QStringLiteral("A"), pictures[0]),
                                        test::artworkTrack(2, QStringLiteral("B"), pictures[1]),
                                        test::artworkTrack(3, QStringLiteral("C"), pictures[2])});
    // Move the second and third 200 x 200 frames into F1029_2.ithmb, as a large library has them.
    const QString folder = m_root + kArtworkFolder;
    QByteArray db = readAll(folder + QStringLiteral("/ArtworkDB"));
    const QByteArray ithmb = readAll(folder + QStringLiteral("/F1029_1.ithmb"));
    ASSERT_EQ(ithmb.size(), 240000);
    const Layout layout = layoutOf(db);
    ASSERT_EQ(layout.images.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        const qsizetype mhni = layout.images[i].mhni.at(1029);
        renameThumbnailFile(db, mhni, QStringLiteral(":F1029_2.ithmb"));
        putU32(db, mhni + 20, getU32(db, mhni + 20) - 80000);
    }
    writeAll(folder + QStringLiteral("/ArtworkDB"), db);
    writeAll(folder + QStringLiteral("/F1029_1.ithmb"), ithmb.left(80000));
    writeAll(folder + QStringLiteral("/F1029_2.ithmb"), ithmb.mid(80000));

    ArtworkDB artwork(m_root);
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<CoverImage> cover = artwork.cover(written.imageIds[i]);
        ASSERT_TRUE(cover) << i;
        expectFittedSize(*cover, pictures[i], 200);
        expectColours(*cover, pictures[i]);
    }
}

TEST_F(GpodArtwork, TrackCoversFollowTheTracksImageIdAndANewSync)
{
    const GpodCover first = coverOf(300, 300);
    const test::GpodArtworkResult written =
        write(GpodArtworkModel::Video, {test::artworkTrack(1, QStringLiteral("A"), first),
                                        test::artworkTrack(2, QStringLiteral("B"), coverOf(90, 90))});
    Library library;
    library.Details.resize(3);
    library.Details[0].ArtworkId = written.imageIds[0];
    library.Details[1].ArtworkId = written.imageIds[1];
    // Details[2] has no image id
    TrackRecord a;
    a.DetailIndex = 0;
    TrackRecord noId;
    noId.DetailIndex = 2;
    TrackRecord noDetails;  // DetailIndex -1
    TrackRecord pastTheEnd;
    pastTheEnd.DetailIndex = 3;

    TrackCovers covers;
    std::optional<CoverImage> cover = covers.cover(library, a, m_root);
    ASSERT_TRUE(cover);
    expectColours(*cover, first);
    EXPECT_FALSE(covers.cover(library, noId, m_root));
    EXPECT_FALSE(covers.cover(library, noDetails, m_root));
    EXPECT_FALSE(covers.cover(library, pastTheEnd, m_root));
    EXPECT_FALSE(covers.cover(library, a, QString()));

    // Synced again with other pictures: B's id now names a wide, padded picture at the same place.
    // A reader that kept the old records would decode it with the old numbers (no padding).
    TrackRecord b;
    b.DetailIndex = 1;
    GpodCover second = coverOf(300, 300);
    second.topLeft = {0, 0, 0};
    second.bottomRight = {250, 200, 0};
    const GpodCover wide = coverOf(300, 200);
    QTemporaryDir again;
    ASSERT_TRUE(again.isValid());
    const test::GpodArtworkResult rewritten = test::writeGpodArtworkIPod(
        again.path(), GpodArtworkModel::Video,
        {test::artworkTrack(1, QStringLiteral("A"), second), test::artworkTrack(2, QStringLiteral("B"), wide),
         test::artworkTrack(3, QStringLiteral("C"), coverOf(50, 50))});
    ASSERT_TRUE(rewritten.error.isEmpty());
    ASSERT_EQ(rewritten.imageIds[1], written.imageIds[1]);
    ASSERT_TRUE(covers.cover(library, b, m_root));  // the old records are read now
    for (const char* name : {"ArtworkDB", "F1028_1.ithmb", "F1029_1.ithmb"}) {
        const QString to = m_root + kArtworkFolder + QLatin1Char('/') + QLatin1String(name);
        ASSERT_TRUE(QFile::remove(to));
        ASSERT_TRUE(QFile::copy(again.path() + kArtworkFolder + QLatin1Char('/') + QLatin1String(name), to));
    }
    cover = covers.cover(library, b, m_root);
    ASSERT_TRUE(cover);
    expectFittedSize(*cover, wide, 200);
    expectColours(*cover, wide);

    // Another iPod: its own database.
    cover = covers.cover(library, a, again.path());
    ASSERT_TRUE(cover);
    expectColours(*cover, second);
    QDir(m_root + kArtworkFolder).removeRecursively();
    EXPECT_FALSE(covers.cover(library, a, m_root)) << "the artwork of the other iPod is not used";
}

// Damage: each case spoils one thing of a libgpod-written iPod video with three covers (A square,
// B wide, C tall) and says which format each cover then comes from: 1029 (200 x 200), the
// smaller 1028 (100 x 100) when the large one is lost, or none.
TEST_F(GpodArtwork, DamageLosesOnlyTheCoversItTouches)
{
    using Damage = std::function<void(const QString& folder, QByteArray& db, const Layout& layout)>;
    const auto truncateFile = [](const QString& path, qsizetype size) {
        QFile f(path);
        ASSERT_TRUE(f.resize(size));
    };
    const struct {
        const char* what;
        Damage damage;
        quint32 a, b, c;
    } cases[] = {
        {"intact", [](const QString&, QByteArray&, const Layout&) {}, 1029, 1029, 1029},
        {"large file ends after the first frame",
         [&](const QString& folder, QByteArray&, const Layout&) {
             truncateFile(folder + QStringLiteral("/F1029_1.ithmb"), 80000 + 100);
         },
         1029, 1028, 1028},
        {"large file missing",
         [](const QString& folder, QByteArray&, const Layout&) {
             QFile::remove(folder + QStringLiteral("/F1029_1.ithmb"));
         },
         1028, 1028, 1028},
        {"both files missing",
         [](const QString& folder, QByteArray&, const Layout&) {
             QFile::remove(folder + QStringLiteral("/F1029_1.ithmb"));
             QFile::remove(folder + QStringLiteral("/F1028_1.ithmb"));
         },
         0, 0, 0},
        {"offset past the end of the file",
         [](const QString&, QByteArray& db, const Layout& l) {
             putU32(db, l.images[1].mhni.at(1029) + 20, 0xFFFFFF00u);
         },
         1029, 1028, 1029},
        {"byte size not a frame",
         [](const QString&, QByteArray& db, const Layout& l) { putU32(db, l.images[1].mhni.at(1029) + 24, 79998); },
         1029, 1028, 1029},
        {"width beyond the frame",
         [](const QString&, QByteArray& db, const Layout& l) { putU16(db, l.images[1].mhni.at(1029) + 34, 201); }, 1029,
         1028, 1029},
        {"padding as wide as the picture",
         [](const QString&, QByteArray& db, const Layout& l) { putU16(db, l.images[2].mhni.at(1029) + 30, 167); }, 1029,
         1029, 1028},
        {"file name leading out of the Artwork folder",
         [](const QString& folder, QByteArray& db, const Layout& l) {
             renameThumbnailFile(db, l.images[1].mhni.at(1029), QStringLiteral("../../secret.x"));
             writeAll(folder + QStringLiteral("/../../secret.x"), QByteArray(80000, '\xff'));
         },
         1029, 1028, 1029},
        {"unknown format",
         [](const QString&, QByteArray& db, const Layout& l) { putU32(db, l.images[0].mhni.at(1029) + 16, 4242); },
         1028, 1029, 1029},
        {"file list gives another size for the format",
         [](const QString&, QByteArray& db, const Layout& l) { putU32(db, l.mhif.at(1029) + 20, 40000); }, 1028, 1028,
         1028},
        {"thumbnail container with a broken length",
         [](const QString&, QByteArray& db, const Layout& l) {
             putU32(db, l.images[1].firstContainer + 8, 0x7FFFFFF0u);
         },
         1029, 0, 1029},
        {"image record with a broken length",
         [](const QString&, QByteArray& db, const Layout& l) { putU32(db, l.images[1].mhii + 8, 0x7FFFFFF0u); }, 1029,
         0, 0},
        {"database ends inside the second record",
         [](const QString&, QByteArray& db, const Layout& l) { db.truncate(l.images[1].mhii + 0x60); }, 1029, 0, 0},
        {"database ends inside a thumbnail's file name",
         [](const QString&, QByteArray& db, const Layout& l) { db.truncate(l.images[2].mhni.at(1029) + 0x58); }, 1029,
         1029, 0},
        {"database missing",
         [](const QString& folder, QByteArray& db, const Layout&) {
             QFile::remove(folder + QStringLiteral("/ArtworkDB"));
             db.clear();
         },
         0, 0, 0},
        {"database is not one", [](const QString&, QByteArray& db, const Layout&) { db = QByteArray(4000, 'x'); }, 0, 0,
         0},
    };
    const std::vector<GpodCover> pictures = {coverOf(300, 300), coverOf(300, 200), coverOf(200, 300)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.path() + QStringLiteral("/ipod");
        const test::GpodArtworkResult written =
            test::writeGpodArtworkIPod(root, GpodArtworkModel::Video,
                                       {test::artworkTrack(1, QStringLiteral("A"), pictures[0]),
                                        test::artworkTrack(2, QStringLiteral("B"), pictures[1]),
                                        test::artworkTrack(3, QStringLiteral("C"), pictures[2])});
        ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
        const QString folder = root + kArtworkFolder;
        QByteArray db = readAll(folder + QStringLiteral("/ArtworkDB"));
        const Layout layout = layoutOf(db);
        ASSERT_EQ(layout.images.size(), 3u);
        c.damage(folder, db, layout);
        if (QFile::exists(folder + QStringLiteral("/ArtworkDB")))
            writeAll(folder + QStringLiteral("/ArtworkDB"), db);
        const auto before = snapshot(root);

        ArtworkDB artwork(root);
        const quint32 expected[] = {c.a, c.b, c.c};
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "cover "
                                            << "ABC"[i]);
            const std::optional<CoverImage> cover = artwork.cover(written.imageIds[i]);
            if (expected[i] == 0) {
                EXPECT_FALSE(cover);
                continue;
            }
            ASSERT_TRUE(cover);
            expectFittedSize(*cover, pictures[i], expected[i] == 1029 ? 200 : 100);
            expectColours(*cover, pictures[i]);
        }
        EXPECT_EQ(snapshot(root), before) << "reading changed the Artwork folder";
    }
}

}  // namespace
}  // namespace quillet
