// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The copy run's album-folder covers when writing one fails: the error box, its answers, and what
// the summary then says. The fault is real: the album folder is bound read-only over itself once
// the folder's first track has landed, just before its cover.jpg is written.

#include "copy/copy_run.h"
#include "library/library_tree.h"
#include "support/copy_run_rig.h"
#include "support/file_helpers.h"
#include "support/gpod_artwork_fixture.h"
#include "support/library_builder.h"
#include "support/recording_prompter.h"
#include "support/scoped_mount.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>
#include <sys/mount.h>

namespace quillet {
namespace {

using test::filesUnder;
using test::GpodArtworkModel;
using test::GpodArtworkTrack;
using test::GpodCover;
using test::RecordingPrompter;

// Chooses what the test's responder does with the one error box. IgnoreThenStop calls
// requestStop() before it returns Ignore, so the stop request is already pending when the run
// takes up the answer.
enum class Answer { RetryOnceWritable, Ignore, IgnoreThenStop, Abort };

TEST(CopyRunCovers, ACoverFileThatCannotBeWrittenIsAskedAboutLikeAnyFile)
{
    if (!test::gpodAvailable())
        GTEST_SKIP() << "this build has no libgpod";
    const struct {
        const char* name;
        Answer answer;
        CopyRunSummary::End end;
        qint64 copied, failed, covers, notCopied;
        QStringList files;
    } cases[] = {
        {"Retry once the folder is writable again",
         Answer::RetryOnceWritable,
         CopyRunSummary::End::Completed,
         3,
         0,
         2,
         0,
         {QStringLiteral("Artist/One/01 Song 1.mp3"), QStringLiteral("Artist/One/02 Song 2.mp3"),
          QStringLiteral("Artist/One/cover.jpg"), QStringLiteral("Artist/Two/01 Song 3.mp3"),
          QStringLiteral("Artist/Two/cover.jpg")}},
        // Ignore: that folder goes without, and is not asked about again for its second track.
        {"Ignore",
         Answer::Ignore,
         CopyRunSummary::End::Completed,
         3,
         1,
         1,
         0,
         {QStringLiteral("Artist/One/01 Song 1.mp3"), QStringLiteral("Artist/One/02 Song 2.mp3"),
          QStringLiteral("Artist/Two/01 Song 3.mp3"), QStringLiteral("Artist/Two/cover.jpg")}},
        // The failed cover is no track: the two tracks never reached are both "not copied".
        {"Ignore, then a stop request",
         Answer::IgnoreThenStop,
         CopyRunSummary::End::Cancelled,
         1,
         1,
         0,
         2,
         {QStringLiteral("Artist/One/01 Song 1.mp3")}},
        {"Abort",
         Answer::Abort,
         CopyRunSummary::End::Cancelled,
         1,
         0,
         0,
         2,
         {QStringLiteral("Artist/One/01 Song 1.mp3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::CopyRunRig rig;
        ASSERT_TRUE(rig.dir.isValid());
        ASSERT_TRUE(QDir().mkpath(rig.dest));

        // Three tracks with covers in two albums; their files are no format tags are written to,
        // so that only the album folders' covers are written.
        std::vector<GpodArtworkTrack> gpod;
        for (int n = 1; n <= 3; ++n) {
            GpodArtworkTrack t;
            t.track.title = QStringLiteral("Song %1").arg(n);
            t.track.artist = QStringLiteral("Artist");
            t.track.album = n < 3 ? QStringLiteral("One") : QStringLiteral("Two");
            t.track.trackNumber = n < 3 ? n : 1;
            t.track.size = 100;
            t.track.filetype = QStringLiteral("MPEG audio file");
            t.track.ipodPath = QStringLiteral(":iPod_Control:Music:F00:S%1.mp3").arg(n);
            t.cover = GpodCover{100, 100, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {255, 255, 255}};
            gpod.push_back(t);
        }
        const test::GpodArtworkResult written = test::writeGpodArtworkIPod(rig.root, GpodArtworkModel::Video, gpod);
        ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
        for (int n = 1; n <= 3; ++n) {
            const GpodArtworkTrack& g = gpod[static_cast<size_t>(n - 1)];
            TrackRecord track = test::makeTrack(g.track.title, g.track.trackNumber, 1, 100);
            track.Path = TrackPath(rig.root + QStringLiteral("/iPod_Control/Music/F00/S%1.mp3").arg(n));
            test::writeFile(track.Path.toString(), QByteArray(100, 'a'));
            track.DetailIndex = n - 1;
            test::addTrack(rig.library, g.track.artist, g.track.album, track);
            TrackDetails details;
            details.ArtworkId = written.imageIds[static_cast<size_t>(n - 1)];
            rig.library.Details.push_back(details);
        }

        rig.options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true, .chkTrackNum = true};
        rig.options.writeTags = true;
        rig.showAndTickAll();

        // The destination is a file system of its own, made read-only after the first song: the
        // run writes through the folders it holds open, which a mount laid over a folder would
        // not reach.
        auto destVolume = test::ScopedMount::tmpfs(rig.dest, 16 * 1024 * 1024);
        if (!destVolume.ok())
            GTEST_SKIP() << destVolume.reason().toStdString();
        const QString one = rig.dest + QStringLiteral("/Artist/One");
        const QByteArray target = QFile::encodeName(rig.dest);
        const auto remount = [&](unsigned long readOnly) {
            return ::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | readOnly, nullptr) == 0;
        };
        bool madeReadOnly = false;
        rig.options.onFileCopied = [&](const QString&) {
            if (!madeReadOnly)
                madeReadOnly = remount(MS_RDONLY);
        };
        int asked = 0;
        rig.prompter.responder = [&](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
            if (!shown.text.startsWith(QStringLiteral("Unable to create file")))
                return std::nullopt;
            ++asked;
            EXPECT_EQ(
                shown.text,
                QStringLiteral("Unable to create file: \"%1/cover.jpg\" at the destination\rRead-only file system")
                    .arg(one));
            EXPECT_EQ(shown.buttons, MessageButtons::AbortRetryIgnore);
            EXPECT_TRUE(remount(0));  // the fault lasts for this one file only
            switch (c.answer) {
            case Answer::RetryOnceWritable:
                return MessageResult::Retry;
            case Answer::Ignore:
                return MessageResult::Ignore;
            case Answer::IgnoreThenStop:
                rig.run->requestStop();
                return MessageResult::Ignore;
            case Answer::Abort:
                return MessageResult::Abort;
            }
            return std::nullopt;
        };
        rig.run->cmdCopy_Click(rig.options);
        ASSERT_TRUE(madeReadOnly);
        remount(0);

        EXPECT_EQ(asked, 1);
        const CopyRunSummary& summary = rig.run->lastRun();
        EXPECT_EQ(summary.end, c.end);
        EXPECT_EQ(summary.copiedFiles, c.copied);
        EXPECT_EQ(summary.failed, c.failed);
        EXPECT_EQ(summary.covers, c.covers);
        EXPECT_EQ(summary.notCopied, c.notCopied);
        EXPECT_EQ(filesUnder(rig.dest), c.files);
    }
}

}  // namespace
}  // namespace quillet
