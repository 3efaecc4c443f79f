// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "copy/copy_progress.h"

#include "support/copy_run_rig.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

/// A clock that moves only when the test moves it.
class FakeClock : public CopyClock {
  public:
    qint64 nowMs() const override { return now; }
    qint64 now = 1'000'000;  // not 0: only differences may count
};

constexpr double kMiB = 1048576.0;

TEST(CopyProgress, SpeedAndTimeLeftComeAfterTheFirstSecondsFromTheAverageSinceTheStart)
{
    FakeClock clock;
    const CopyProgress progress(clock, 12 * kMiB);
    const struct {
        qint64 afterMs;
        double done;
        const char* expected;
    } cases[] = {
        {0, 0, "0 KB of 12.0 MB"},
        {2999, 6 * kMiB, "6.0 MB of 12.0 MB"},  // still settling
        {3000, 0, "0 KB of 12.0 MB"},           // no byte yet: no speed
        {3000, 3 * kMiB, "3.0 MB of 12.0 MB, 1.0 MB/s, 9 s left"},
        {4000, 8 * kMiB, "8.0 MB of 12.0 MB, 2.0 MB/s, 2 s left"},
        {4000, 9 * kMiB, "9.0 MB of 12.0 MB, 2.2 MB/s, 2 s left"},     // 1.33 s, rounded up
        {10000, 12 * kMiB, "12.0 MB of 12.0 MB, 1.1 MB/s, 0 s left"},  // truncated, as sizes are
        {120000, 1 * kMiB, "1.0 MB of 12.0 MB, 8 KB/s, 22 min 0 s left"},
    };
    const qint64 start = clock.now;
    for (const auto& c : cases) {
        clock.now = start + c.afterMs;
        EXPECT_EQ(progress.details(c.done), QString::fromUtf8(c.expected)) << c.afterMs << " ms, " << c.done;
    }
}

TEST(CopyProgress, TimeLeftReadsInSecondsMinutesAndHours)
{
    const struct {
        qint64 seconds;
        const char* expected;
    } cases[] = {
        {0, "0 s"},           {59, "59 s"},         {60, "1 min 0 s"},      {125, "2 min 5 s"}, {3599, "59 min 59 s"},
        {3600, "1 h 00 min"}, {3720, "1 h 02 min"}, {90061, "25 h 01 min"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeLeftText(c.seconds), QString::fromUtf8(c.expected)) << c.seconds;
}

class CopyProgressRunTest : public ::testing::Test, protected test::CopyRunRig {};

TEST_F(CopyProgressRunTest, TheStatusLineNamesEachSongWithBytesSpeedAndTimeLeftWhenAsked)
{
    // Three songs of 4 MiB each, as the database sizes them; the clock moves 2 s per song.
    for (const char* title : {"One", "Two", "Three"})
        test::addTrackWithFile(library, root, "Abba", "Gold", title, 0, "x").FileSize = 4 * 1048576;
    showAndTickAll();
    FakeClock clock;
    run->setClock(clock);
    QStringList statusTexts;
    controls.lblMessage.onText = [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Copying files"))) {
            statusTexts << text;
            clock.now += 2000;
        }
    };

    options.boxes = NamingBoxes{};
    options.progressDetails = true;
    run->cmdCopy_Click(options);
    EXPECT_EQ(statusTexts, (QStringList{
                               QStringLiteral("Copying files... 1 of 3: Abba \u2013 One, 0 KB of 12.0 MB"),
                               QStringLiteral("Copying files... 2 of 3: Abba \u2013 Two, 4.0 MB of 12.0 MB"),
                               QStringLiteral("Copying files... 3 of 3: Abba \u2013 Three, 8.0 MB of 12.0 MB, "
                                              "2.0 MB/s, 2 s left"),
                           }));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Copy completed!")});

    // Without the details (the command line's run) the line stays as short as it always was.
    statusTexts.clear();
    options.progressDetails = false;
    options.existingFiles = ExistingFiles::Replace;
    run->cmdCopy_Click(options);
    EXPECT_EQ(statusTexts,
              (QStringList{"Copying files... 1 of 3", "Copying files... 2 of 3", "Copying files... 3 of 3"}));
}

}  // namespace
}  // namespace quillet
