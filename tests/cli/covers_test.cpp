// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli copy --tags on iPods whose covers libgpod wrote into the artwork database (classic
// iTunesDB and the nano's SQLite library), with real MP3 and M4A files: the covers embedded into
// the copies and the album folders' cover.jpg, read back with TagLib and decoded with libjpeg.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/gpod_artwork_fixture.h"
#include "support/jpeg_decode.h"
#include "support/media_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <attachedpictureframe.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <id3v2tag.h>
#include <iterator>
#include <map>
#include <mp4coverart.h>
#include <mp4file.h>
#include <mp4tag.h>
#include <mpegfile.h>

namespace quillet {
namespace {

using test::CliRun;
using test::GpodArtworkModel;
using test::GpodArtworkTrack;
using test::GpodCover;
using test::readFile;
using test::Rgb;
using test::runQuilletCli;
using test::writeFile;

GpodCover picture(int width, int height, Rgb topLeft, Rgb topRight, Rgb bottomLeft, Rgb bottomRight)
{
    return GpodCover{width, height, topLeft, topRight, bottomLeft, bottomRight};
}

// Known colours, one set per picture, so that a cover shows which track's picture it is.
const GpodCover kBlueHour = picture(300, 300, {200, 40, 120}, {20, 220, 60}, {10, 90, 240}, {255, 255, 255});
const GpodCover kWide = picture(300, 200, {250, 200, 0}, {0, 0, 0}, {120, 0, 200}, {0, 200, 200});
const GpodCover kKept = picture(300, 300, {90, 160, 90}, {160, 90, 160}, {230, 120, 30}, {30, 120, 230});
const GpodCover kLateFirst = picture(300, 300, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0});
const GpodCover kLateSecond = picture(300, 300, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}, {0, 0, 255});

const QString kOwnPicture = QStringLiteral("the file's own picture");

/// One track of the test iPod: where its file is, what its copy is called with
/// --folders=artist,album, and the picture its copy must end up with.
struct CoverTrack {
    const char* artist;
    const char* album;
    int number;
    const char* title;
    const char* extension;
    const GpodCover* cover;  // given to libgpod; nullptr for none
    int sameCoverAs;         // an earlier track whose picture this one shares, or -1
    bool ownPicture;         // the iPod's file carries a picture of its own
};

const CoverTrack kTracks[] = {
    {"Artist A", "Blue Hour", 1, "Dusk", "mp3", &kBlueHour, -1, false},
    {"Artist A", "Blue Hour", 2, "Twilight", "m4a", nullptr, 0, false},
    {"Artist A", "Blue Hour", 3, "Nightfall", "mp3", nullptr, 0, true},
    {"Artist A", "Wide Screen", 1, "Panorama", "m4a", &kWide, -1, false},
    {"Artist B", "Bare", 1, "Plain", "mp3", nullptr, -1, false},
    {"Artist B", "Kept", 1, "Mine", "mp3", &kKept, -1, false},
    {"Artist B", "Late Cover", 1, "Without", "mp3", nullptr, -1, false},
    {"Artist B", "Late Cover", 2, "First With", "m4a", &kLateFirst, -1, false},
    {"Artist B", "Late Cover", 3, "Second With", "mp3", &kLateSecond, -1, false},
    {"Artist B", "", 4, "Loose", "mp3", &kKept, -1, false},  // in the folder of the tracks without an album
};

/// The picture track `i` has on the iPod, following the shared ones.
const GpodCover* coverOfTrack(size_t i)
{
    const CoverTrack& t = kTracks[i];
    return t.sameCoverAs >= 0 ? coverOfTrack(static_cast<size_t>(t.sameCoverAs)) : t.cover;
}

QString ipodPathOf(size_t i)
{
    return QStringLiteral(":iPod_Control:Music:F0%1:T%2.%3")
        .arg(i % 3)
        .arg(i)
        .arg(QString::fromLatin1(kTracks[i].extension));
}

QString copyPathOf(size_t i)
{
    const CoverTrack& t = kTracks[i];
    return QStringLiteral("%1/%2/%3 %4.%5")
        .arg(QString::fromUtf8(t.artist), *t.album ? QString::fromUtf8(t.album) : QStringLiteral("UNKNOWN"))
        .arg(t.number, 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(t.title), QString::fromLatin1(t.extension));
}

QString onIPod(const QString& root, const QString& ipodPath)
{
    return root + QString(ipodPath).replace(QLatin1Char(':'), QLatin1Char('/'));
}

/// The pictures in a copy's tags: ID3v2 APIC frames of an MP3 (with their picture type), the covr
/// list of an MP4 file.
struct Pictures {
    bool readable = false;
    std::vector<QByteArray> data;
    std::vector<int> types;  // APIC picture types; MP4 covers have none
    std::vector<QByteArray> mimeTypes;
};

Pictures picturesIn(const QString& path)
{
    Pictures p;
    const QByteArray name = QFile::encodeName(path);
    if (path.endsWith(QLatin1String(".mp3"))) {
        TagLib::MPEG::File file(name.constData());
        p.readable = file.isValid();
        if (TagLib::ID3v2::Tag* tag = file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr)
            for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC"))
                if (auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame)) {
                    p.data.emplace_back(apic->picture().data(), static_cast<qsizetype>(apic->picture().size()));
                    p.types.push_back(static_cast<int>(apic->type()));
                    p.mimeTypes.emplace_back(apic->mimeType().toCString());
                }
    } else {
        TagLib::MP4::File file(name.constData());
        p.readable = file.isValid();
        if (file.tag() && file.tag()->contains("covr"))
            for (const TagLib::MP4::CoverArt& art : file.tag()->item("covr").toCoverArtList()) {
                p.data.emplace_back(art.data().data(), static_cast<qsizetype>(art.data().size()));
                p.mimeTypes.emplace_back(art.format() == TagLib::MP4::CoverArt::JPEG ? "image/jpeg" : "other");
            }
    }
    return p;
}

/// Gives the MP3 file at `path` a picture of its own, which a copy must keep as its only one.
void addOwnPicture(const QString& path)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    ASSERT_TRUE(file.isValid());
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame();
    frame->setMimeType("image/png");
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    const QByteArray bytes = kOwnPicture.toUtf8();
    frame->setPicture(TagLib::ByteVector(bytes.constData(), static_cast<unsigned int>(bytes.size())));
    file.ID3v2Tag(true)->addFrame(frame);
    ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2));
}

/// A JPEG that decodes to `want` as the iPod's largest cover format (a square frame of `side`)
/// holds it: its size, and each quadrant's colour at its centre within 5-6-5 rounding and JPEG
/// loss.
void expectCover(const QByteArray& jpeg, const GpodCover& want, int side)
{
    const std::optional<CoverImage> image = test::decodeJpeg(jpeg);
    ASSERT_TRUE(image) << "not a JPEG file libjpeg reads";
    const double scale = static_cast<double>(side) / std::max(want.width, want.height);
    EXPECT_NEAR(image->width, want.width * scale, 1.0);
    EXPECT_NEAR(image->height, want.height * scale, 1.0);
    ASSERT_EQ(image->rgb.size(), static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 3);
    const struct {
        double fx, fy;
    } points[] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
    for (const auto& [fx, fy] : points) {
        const int x = static_cast<int>(fx * image->width);
        const int y = static_cast<int>(fy * image->height);
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image->width) + static_cast<size_t>(x)) * 3;
        const Rgb w = want.colourAt(fx, fy);
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        EXPECT_LE(std::abs(image->rgb[at] - w.r), 12);
        EXPECT_LE(std::abs(image->rgb[at + 1] - w.g), 12);
        EXPECT_LE(std::abs(image->rgb[at + 2] - w.b), 12);
    }
}

/// Every path under `root`, relative to it, whose last name is cover.jpg in any letter case.
QStringList coverFilesUnder(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().compare(QStringLiteral("cover.jpg"), Qt::CaseInsensitive) == 0)
            found << path.mid(root.size() + 1);
    }
    found.sort();
    return found;
}

const QString kUsersCover = QStringLiteral("Artist B/Kept/Cover.JPG");

class CliCovers : public ::testing::TestWithParam<GpodArtworkModel> {
  protected:
    void SetUp() override
    {
        if (!test::gpodAvailable())
            GTEST_SKIP() << "this build has no libgpod";
        ASSERT_TRUE(dir.isValid());
        ASSERT_NO_FATAL_FAILURE(makeIPod());
    }

    /// The tracks, their covers written by libgpod and their real files.
    void makeIPod()
    {
        std::vector<GpodArtworkTrack> tracks;
        for (size_t i = 0; i < std::size(kTracks); ++i) {
            const CoverTrack& t = kTracks[i];
            GpodArtworkTrack g;
            g.track.title = QString::fromUtf8(t.title);
            g.track.artist = QString::fromUtf8(t.artist);
            g.track.album = QString::fromUtf8(t.album);
            g.track.trackNumber = t.number;
            g.track.size = 5000;
            g.track.filetype = QString::fromLatin1(t.extension) == u"mp3" ? QStringLiteral("MPEG audio file")
                                                                          : QStringLiteral("AAC audio file");
            g.track.ipodPath = ipodPathOf(i);
            if (t.cover)
                g.cover = *t.cover;
            g.sameCoverAs = t.sameCoverAs;
            tracks.push_back(g);
        }
        const test::GpodArtworkResult written = test::writeGpodArtworkIPod(root, GetParam(), tracks);
        ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
        for (size_t i = 0; i < std::size(kTracks); ++i) {
            const QString path = onIPod(root, ipodPathOf(i));
            ASSERT_NO_FATAL_FAILURE(test::writeTone(path, {QStringLiteral("title=stale title")}));
            if (kTracks[i].ownPicture) {
                ASSERT_NO_FATAL_FAILURE(addOwnPicture(path));
            }
        }
    }

    /// The side of the largest cover format the model's covers decode at.
    int side() const { return GetParam() == GpodArtworkModel::NanoSQLite ? 240 : 320; }

    CliRun copy(const QString& to, bool tags) const
    {
        QStringList args{QStringLiteral("copy"), root, to, QStringLiteral("--folders=artist,album"),
                         QStringLiteral("--yes")};
        if (tags)
            args << QStringLiteral("--tags");
        return runQuilletCli(args);
    }

    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/ipod");
    QString dest = dir.path() + QStringLiteral("/dest");
};

TEST_P(CliCovers, CopiesAndAlbumFoldersGetTheCoversOfTheArtworkDatabase)
{
    writeFile(dest + QLatin1Char('/') + kUsersCover, "the user's cover");
    const auto ipodBefore = test::treeSnapshot(root);

    const CliRun run = copy(dest, true);

    EXPECT_EQ(run.status, 0) << run.err.constData();
    // Covers: 7 embedded (not Nightfall's, which has its own picture, nor Plain's, which has
    // none) and 3 cover.jpg files (not Kept's, whose folder has one, nor Bare's, nor the folder of
    // the tracks without an album).
    EXPECT_TRUE(run.out.contains("skipped 0 existing, 0 failed, 10 tagged, 10 covers.\n")) << run.out.constData();
    EXPECT_EQ(test::treeSnapshot(root), ipodBefore) << "the iPod is never written";

    for (size_t i = 0; i < std::size(kTracks); ++i) {
        const CoverTrack& t = kTracks[i];
        SCOPED_TRACE(copyPathOf(i).toStdString());
        const Pictures pictures = picturesIn(dest + QLatin1Char('/') + copyPathOf(i));
        ASSERT_TRUE(pictures.readable);
        if (t.ownPicture) {
            ASSERT_EQ(pictures.data.size(), 1u) << "a file's own picture is the only one it keeps";
            EXPECT_EQ(pictures.data[0], kOwnPicture.toUtf8());
            continue;
        }
        const GpodCover* cover = coverOfTrack(i);
        if (!cover) {
            EXPECT_TRUE(pictures.data.empty());
            continue;
        }
        ASSERT_EQ(pictures.data.size(), 1u);
        EXPECT_EQ(pictures.mimeTypes[0], "image/jpeg");
        if (!pictures.types.empty()) {
            EXPECT_EQ(pictures.types[0], static_cast<int>(TagLib::ID3v2::AttachedPictureFrame::FrontCover));
        }
        expectCover(pictures.data[0], *cover, side());
    }

    EXPECT_EQ(coverFilesUnder(dest), (QStringList{QStringLiteral("Artist A/Blue Hour/cover.jpg"),
                                                  QStringLiteral("Artist A/Wide Screen/cover.jpg"), kUsersCover,
                                                  QStringLiteral("Artist B/Late Cover/cover.jpg")}));
    EXPECT_EQ(readFile(dest + QLatin1Char('/') + kUsersCover), "the user's cover");
    const struct {
        const char* folder;
        const GpodCover& cover;
    } folders[] = {
        {"Artist A/Blue Hour", kBlueHour},
        {"Artist A/Wide Screen", kWide},
        {"Artist B/Late Cover", kLateFirst},  // its first track that has a cover
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.folder);
        expectCover(readFile(dest + QLatin1Char('/') + QString::fromUtf8(f.folder) + QStringLiteral("/cover.jpg")),
                    f.cover, side());
    }
    // Nothing but the copies and the covers: no scratch file of a cover is left beside them.
    QStringList expected{QStringLiteral("Artist A/Blue Hour/cover.jpg"),
                         QStringLiteral("Artist A/Wide Screen/cover.jpg"), kUsersCover,
                         QStringLiteral("Artist B/Late Cover/cover.jpg")};
    for (size_t i = 0; i < std::size(kTracks); ++i)
        expected << copyPathOf(i);
    expected.sort();
    EXPECT_EQ(test::filesUnder(dest), expected);

    // A second run over the same destination keeps the album folders' covers as they are.
    const QByteArray blueHour = readFile(dest + QStringLiteral("/Artist A/Blue Hour/cover.jpg"));
    writeFile(dest + QStringLiteral("/Artist A/Blue Hour/cover.jpg"), "changed by the user");
    const CliRun again =
        runQuilletCli({QStringLiteral("copy"), root, dest, QStringLiteral("--folders=artist,album"),
                       QStringLiteral("--tags"), QStringLiteral("--existing=replace"), QStringLiteral("--yes")});
    EXPECT_EQ(again.status, 0) << again.err.constData();
    EXPECT_TRUE(again.out.contains("10 tagged, 7 covers.\n")) << again.out.constData();
    EXPECT_EQ(readFile(dest + QStringLiteral("/Artist A/Blue Hour/cover.jpg")), "changed by the user");
    EXPECT_FALSE(blueHour.isEmpty());
    EXPECT_EQ(test::treeSnapshot(root), ipodBefore);
}

TEST_P(CliCovers, WithoutTagsNothingChanges)
{
    const auto ipodBefore = test::treeSnapshot(root);
    const CliRun run = copy(dest, false);
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_TRUE(run.out.contains("skipped 0 existing, 0 failed.\n")) << run.out.constData();
    for (size_t i = 0; i < std::size(kTracks); ++i)
        EXPECT_EQ(readFile(dest + QLatin1Char('/') + copyPathOf(i)), readFile(onIPod(root, ipodPathOf(i))))
            << copyPathOf(i).toStdString();
    EXPECT_EQ(coverFilesUnder(dest), QStringList());
    EXPECT_EQ(test::filesUnder(dest).size(), static_cast<qsizetype>(std::size(kTracks)));
    EXPECT_EQ(test::treeSnapshot(root), ipodBefore);
}

TEST_P(CliCovers, WithoutAlbumFoldersTheCoversGoIntoTheCopiesOnly)
{
    const CliRun run = runQuilletCli({QStringLiteral("copy"), root, dest, QStringLiteral("--folders=artist"),
                                      QStringLiteral("--tags"), QStringLiteral("--yes")});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_TRUE(run.out.contains("10 tagged, 7 covers.\n")) << run.out.constData();
    EXPECT_EQ(coverFilesUnder(dest), QStringList());
}

TEST_P(CliCovers, DamagedArtworkLosesTheCoversNeverTheCopies)
{
    const QString artwork = root + QStringLiteral("/iPod_Control/Artwork");
    const struct {
        const char* name;
        bool everyCoverLost;
        std::function<void()> damage;
    } cases[] = {
        {"no thumbnail files", true,
         [&] {
             for (const QString& name : QDir(artwork).entryList({QStringLiteral("*.ithmb")}, QDir::Files))
                 ASSERT_TRUE(QFile::remove(artwork + QLatin1Char('/') + name));
         }},
        {"thumbnail files cut to a few bytes", true,
         [&] {
             for (const QString& name : QDir(artwork).entryList({QStringLiteral("*.ithmb")}, QDir::Files))
                 ASSERT_TRUE(QFile::resize(artwork + QLatin1Char('/') + name, 10));
         }},
        {"ArtworkDB cut in half", false,
         [&] {
             const QString db = artwork + QStringLiteral("/ArtworkDB");
             ASSERT_TRUE(QFile::resize(db, QFileInfo(db).size() / 2));
         }},
        {"ArtworkDB overwritten with noise", false,
         [&] {
             const QString db = artwork + QStringLiteral("/ArtworkDB");
             QByteArray noise = readFile(db);
             for (qsizetype i = 12; i < noise.size(); i += 7)
                 noise[i] = static_cast<char>(0xa5 ^ i);
             writeFile(db, noise);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(makeIPod());
        ASSERT_NO_FATAL_FAILURE(c.damage());
        const QString to = dest + QLatin1Char('/') + QString::fromUtf8(c.name);
        const CliRun run = copy(to, true);
        EXPECT_EQ(run.status, 0) << run.err.constData();
        // Whatever cover survives the damage is still the track's own; none may be a wrong one.
        EXPECT_TRUE(run.out.contains("Copied 10 files")) << run.out.constData();
        EXPECT_TRUE(run.out.contains("0 failed, 10 tagged")) << run.out.constData();
        if (c.everyCoverLost) {
            EXPECT_TRUE(run.out.contains("0 failed, 10 tagged.\n")) << run.out.constData();
            EXPECT_EQ(coverFilesUnder(to), QStringList());
        }
        for (size_t i = 0; i < std::size(kTracks); ++i) {
            SCOPED_TRACE(copyPathOf(i).toStdString());
            const Pictures pictures = picturesIn(to + QLatin1Char('/') + copyPathOf(i));
            EXPECT_TRUE(pictures.readable);
            if (kTracks[i].ownPicture || !coverOfTrack(i)) {
                EXPECT_EQ(pictures.data.size(), kTracks[i].ownPicture ? 1u : 0u);
                continue;
            }
            for (const QByteArray& jpeg : pictures.data)
                expectCover(jpeg, *coverOfTrack(i), side());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CliCovers, ::testing::Values(GpodArtworkModel::Classic, GpodArtworkModel::NanoSQLite),
                         [](const auto& param) {
                             return param.param == GpodArtworkModel::Classic ? std::string("ClassicITunesDB")
                                                                             : std::string("NanoSQLite");
                         });

}  // namespace
}  // namespace quillet
