// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli copy --tags on iPods whose cover formats are beyond what is decoded or written:
// a picture with only absurd formats (32767 x 32767) is no cover, and its tracks are copied
// and tagged all the same; a 1400 x 1400 picture is written at most 1000 x 1000 pixels, its
// aspect ratio kept, into the album folder's cover.jpg and into the copies' tags alike.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/gpod_artwork_fixture.h"
#include "support/jpeg_decode.h"
#include "support/media_files.h"
#include "support/oversize_artwork.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <attachedpictureframe.h>
#include <functional>
#include <gtest/gtest.h>
#include <id3v2tag.h>
#include <map>
#include <mpegfile.h>

namespace quillet {
namespace {

using test::GpodArtworkModel;
using test::GpodCover;
using test::NanoAlbumArtFormat;

const GpodCover kWide{300, 150, {200, 40, 120}, {20, 220, 60}, {10, 90, 240}, {255, 255, 255}};

/// The APIC pictures of an MP3 copy.
std::vector<QByteArray> picturesIn(const QString& path)
{
    std::vector<QByteArray> pictures;
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    EXPECT_TRUE(file.isValid()) << path.toStdString();
    if (TagLib::ID3v2::Tag* tag = file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr)
        for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC"))
            if (auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame))
                pictures.emplace_back(apic->picture().data(), static_cast<qsizetype>(apic->picture().size()));
    return pictures;
}

/// Every file under the iPod's `root` with its size and modification time, and the digest of its
/// content where it is smaller than the sparse frames of an enlarged format (which read back as
/// gigabytes of zeros): what "the iPod is unchanged" compares here.
std::map<QString, QString> ipodState(const QString& root)
{
    std::map<QString, QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString& state = files[path];
        state = QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        if (info.size() < 64 * 1024 * 1024)
            state +=
                QLatin1Char(' ')
                + QString::fromLatin1(QCryptographicHash::hash(test::readFile(path), QCryptographicHash::Sha1).toHex());
    }
    return files;
}

/// The size a JPEG decodes to, or 0 x 0.
std::pair<int, int> sizeOf(const QByteArray& jpeg)
{
    const std::optional<CoverImage> image = test::decodeJpeg(jpeg);
    return image ? std::pair{image->width, image->height} : std::pair{0, 0};
}

TEST(CliCoverLimits, CoversBeyondTheLimitsAreRefusedOrScaledAndTheCopySucceeds)
{
    if (!test::gpodAvailable())
        GTEST_SKIP() << "this build has no libgpod";
    const struct {
        const char* what;
        GpodArtworkModel model;
        std::vector<NanoAlbumArtFormat> nanoFormats;
        std::function<void(const QString& root)> afterwards;
        QByteArray summary;
        std::pair<int, int> cover;  // the size of every cover written; 0 x 0 for none
    } cases[] = {
        {"only formats beyond the limits: 32767 x 32767 and 2049 x 2049",
         GpodArtworkModel::Video,
         {},
         [](const QString& root) {
             const NanoAlbumArtFormat formats[] = {{1029, 32767, 32767, "4C353635"}, {1028, 2049, 2049, "4C353635"}};
             ASSERT_EQ(test::writeAlbumArtFormats(root, formats), QString());
             ASSERT_EQ(test::enlargeArtworkFormat(root, 1029, 32767, 32767), QString());
             ASSERT_EQ(test::enlargeArtworkFormat(root, 1028, 2049, 2049), QString());
         },
         "skipped 0 existing, 0 failed, 2 tagged.\n",
         {0, 0}},
        {"a 1400 x 1400 format",
         GpodArtworkModel::NanoSQLite,
         {{1090, 1400, 1400, "4C353635"}, {1078, 80, 80, "4C353635"}},
         [](const QString&) {},
         "skipped 0 existing, 0 failed, 2 tagged, 3 covers.\n",
         {1000, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.path() + QStringLiteral("/ipod");
        const QString dest = dir.path() + QStringLiteral("/dest");
        const std::vector<test::GpodArtworkTrack> tracks = {test::artworkTrack(1, QStringLiteral("Wide"), kWide),
                                                            test::artworkTrack(2, QStringLiteral("Wide"), kWide)};
        const test::GpodArtworkResult written = test::writeGpodArtworkIPod(root, c.model, tracks, c.nanoFormats);
        ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
        ASSERT_NO_FATAL_FAILURE(c.afterwards(root));
        for (int n = 1; n <= 2; ++n) {
            ASSERT_NO_FATAL_FAILURE(test::writeTone(root + QStringLiteral("/iPod_Control/Music/F00/S%1.mp3").arg(n)));
        }
        const auto ipodBefore = ipodState(root);

        const test::CliRun run =
            test::runQuilletCli({QStringLiteral("copy"), root, dest, QStringLiteral("--folders=artist,album"),
                                 QStringLiteral("--tags"), QStringLiteral("--yes")});

        EXPECT_EQ(run.status, 0) << run.err.constData();
        EXPECT_TRUE(run.out.contains("Copied 2 files")) << run.out.constData();
        EXPECT_TRUE(run.out.contains(c.summary)) << run.out.constData();
        EXPECT_EQ(ipodState(root), ipodBefore) << "the iPod is never written";
        const QString album = dest + QStringLiteral("/Artist/Wide/");
        const QString coverFile = album + QStringLiteral("cover.jpg");
        const bool covered = c.cover.first != 0;
        EXPECT_EQ(QFileInfo::exists(coverFile), covered);
        if (covered) {
            EXPECT_EQ(sizeOf(test::readFile(coverFile)), c.cover);
        }
        for (const QString& name : {QStringLiteral("01 Song 1.mp3"), QStringLiteral("02 Song 2.mp3")}) {
            SCOPED_TRACE(name.toStdString());
            const std::vector<QByteArray> pictures = picturesIn(album + name);
            EXPECT_EQ(pictures.size(), covered ? 1u : 0u);
            if (covered && !pictures.empty()) {
                EXPECT_EQ(sizeOf(pictures[0]), c.cover);
            }
        }
    }
}

}  // namespace
}  // namespace quillet
