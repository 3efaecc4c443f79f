// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// What a copy run says about how it went: the summary in place of "Copy completed!" when a song
// is missing from the destination, every such song counted, one question for an iPod that went
// away (and Retry going on once the same iPod is back), and a read-only destination refused
// before the run.

#include "copy/copy_run.h"

#include "copy/copy_ahead.h"
#include "copy/destination_check.h"
#include "library/library_tree.h"

#include "support/copy_run_rig.h"
#include "support/fake_destination_box.h"
#include "support/file_helpers.h"
#include "support/fuse_fat_mount.h"
#include "support/qt_printers.h"
#include "support/recording_prompter.h"
#include "support/scoped_mount.h"
#include "support/scripted_overwrite_asker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quillet {
namespace {

using test::filesUnder;
using test::readFile;
using test::RecordingPrompter;
using test::ScriptedOverwriteAsker;
using test::writeFile;

const QString kDash = QStringLiteral(" \u2013 ");

/// An iPod folder with a library tree over real files, and a copy run of all its tracks into
/// `dest` with no folders and the titles as file names.
class RunEndTest : public ::testing::Test, protected test::CopyRunRig {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dest));
        ASSERT_TRUE(QDir().mkpath(root));
        options.boxes = NamingBoxes{};
    }

    /// Adds a track whose file holds `content`; returns its path.
    QString add(const QString& artist, const QString& title, const QByteArray& content)
    {
        return test::addTrackWithFile(library, root, artist, QStringLiteral("Album"), title, 0, content)
            .Path.toString();
    }

    int countShown(const QString& text) const { return static_cast<int>(prompter.texts().count(text)); }

    /// The iPod pulled out: its folder is gone, and what the run holds open of it leads nowhere.
    void takeTheIPodAway() { ASSERT_TRUE(QDir(root).removeRecursively()); }
    /// An iPod plugged in at the root: the tree `from` (a copy of the iPod as it was, or another
    /// one) with its files' times.
    void plugIn(const QString& from)
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, root}), 0);
    }
    /// A copy of the iPod as it is, with its files' times, for plugIn().
    QString keepACopy()
    {
        const QString copy = dir.path() + QStringLiteral("/as it was");
        QDir(copy).removeRecursively();
        EXPECT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), root, copy}), 0);
        return copy;
    }
};

TEST_F(RunEndTest, ARunWithFailedSongsEndsWithTheSummaryAndNamesThemInsteadOfCopyCompleted)
{
    add("Alpha", "One", "1");
    const QString two = add("Alpha", "Two", "2");
    add("Beta", "Three", "3");
    add("Beta", "Four", "4");
    showAndTickAll();
    ASSERT_TRUE(QFile::remove(two));
    ASSERT_TRUE(QDir().mkpath(dest + "/Three.mp3"));  // a folder holds the name of a song's file
    prompter.responder = [](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
        if (shown.buttons == MessageButtons::AbortRetryIgnore)
            return MessageResult::Ignore;
        return std::nullopt;
    };

    run->cmdCopy_Click(options);

    ASSERT_EQ(prompter.shown.size(), 3u) << prompter.texts().join("\n").toStdString();
    EXPECT_EQ(prompter.shown[0].text, "Alpha" + kDash + "Two\rFile not found: \"" + two + "\" on the iPod");
    EXPECT_EQ(prompter.shown[1].text, "Beta" + kDash + "Three\rUnable to create file: \"" + dest
                                          + "/Three.mp3\" at the destination\rIs a directory");
    const RecordingPrompter::Shown& end = prompter.shown[2];
    EXPECT_EQ(end.text, "Copied 2 files (0 KB), skipped 0 existing, 2 failed, 2 not copied.");
    EXPECT_EQ(end.details, "Alpha" + kDash + "Two: File not found on the iPod\nBeta" + kDash
                               + "Three: Is a directory at the destination");
    EXPECT_EQ(end.icon, MessageIcon::Exclamation);
    EXPECT_EQ(end.buttons, MessageButtons::Ok);
    EXPECT_EQ(end.title, kTitleQuillet);
    EXPECT_EQ(countShown("Copy completed!"), 0);
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Completed);
    EXPECT_EQ(run->lastRun().notCopied, 2);
    EXPECT_TRUE(controls.lblMessage.text().endsWith(", 2 not copied")) << controls.lblMessage.text().toStdString();
    EXPECT_EQ(filesUnder(dest), (QStringList{"Four.mp3", "One.mp3"}));

    // The command line prints the summary line itself: no message for it.
    prompter.shown.clear();
    ASSERT_TRUE(QFile::remove(dest + "/Four.mp3") && QFile::remove(dest + "/One.mp3"));
    options.summaryMessage = false;
    run->cmdCopy_Click(options);
    EXPECT_EQ(prompter.texts().size(), 2) << prompter.texts().join("\n").toStdString();  // the two failures
    EXPECT_EQ(copyRunSummaryLine(run->lastRun()), "Copied 2 files (0 KB), skipped 0 existing, 2 failed, 2 not copied.");
}

TEST_F(RunEndTest, NotCopiedCountsEverySongThatIsNotInTheDestinationAndWasNotSkipped)
{
    add("A", "skipped", "s");
    add("A", "copied", "c");
    const QString ignored = add("A", "ignored", "i");
    const QString aborted = add("A", "aborted", "a");
    add("A", "never reached", "n");
    showAndTickAll();
    writeFile(dest + "/skipped.mp3", "the user's");
    asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Skip, false}};
    ASSERT_TRUE(QFile::remove(ignored) && QFile::remove(aborted));
    prompter.answers = {MessageResult::Ignore, MessageResult::Abort};

    run->cmdCopy_Click(options);

    EXPECT_EQ(prompter.shown.size(), 2u) << "a stopped run ends without a message";
    const CopyRunSummary& summary = run->lastRun();
    EXPECT_EQ(summary.end, CopyRunSummary::End::Cancelled);
    EXPECT_EQ(summary.notCopied, 3);  // ignored, aborted, never reached
    EXPECT_EQ(copyRunSummaryLine(summary), "Copied 1 files (0 KB), skipped 1 existing, 1 failed, 3 not copied.");
    EXPECT_TRUE(controls.lblMessage.text().endsWith(", 3 not copied")) << controls.lblMessage.text().toStdString();
    EXPECT_EQ(readFile(dest + "/skipped.mp3"), "the user's");
}

/// Files of the iPod that are too large to be worked on ahead of the run, so that every one is
/// read in its turn and the moment the iPod goes is the test's to choose.
QByteArray songBytes(char fill)
{
    return QByteArray(CopyAhead::kMaxBytes + 1, fill);
}

TEST_F(RunEndTest, AnIPodThatGoesAwayIsAskedAboutOnceAndRetryGoesOnWithTheSameSongOnceItIsBack)
{
    enum class Back { BeforeRetry, WhileTheRunWaits };
    for (const Back back : {Back::BeforeRetry, Back::WhileTheRunWaits}) {
        SCOPED_TRACE(back == Back::BeforeRetry ? "back before Retry" : "back while the run waits");
        library = Library{};
        prompter.shown.clear();
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        QDir(root).removeRecursively();
        for (int i = 0; i < 4; ++i)
            add(QStringLiteral("A"), QStringLiteral("t%1").arg(i), songBytes(static_cast<char>('a' + i)));
        writeFile(root + "/iPod_Control/iTunes/iTunesDB", "the database");
        showAndTickAll();
        const auto ipodBefore = test::treeSnapshot(root);
        const QString asItWas = keepACopy();

        // The iPod goes before the second song.
        int pumps = 0;
        int pumpsWhileWaiting = 0;
        controls.eventPump.onProcessEvents = [&] {
            if (++pumps == 2)
                takeTheIPodAway();
            if (controls.lblMessage.text() == kWaitingForIPod && ++pumpsWhileWaiting == 1
                && back == Back::WhileTheRunWaits)
                plugIn(asItWas);
        };
        prompter.responder = [&](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
            if (shown.text != kIPodDisconnected)
                return std::nullopt;
            if (back == Back::BeforeRetry)
                plugIn(asItWas);
            return MessageResult::Retry;
        };

        run->cmdCopy_Click(options);

        EXPECT_EQ(prompter.texts(), (QStringList{kIPodDisconnected, "Copy completed!"}));
        EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::RetryCancel);
        EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(prompter.shown[0].title, kTitleError);
        EXPECT_EQ(pumpsWhileWaiting, 1);  // the run looked once and found it there
        EXPECT_EQ(filesUnder(dest), (QStringList{"t0.mp3", "t1.mp3", "t2.mp3", "t3.mp3"}));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(readFile(dest + QStringLiteral("/t%1.mp3").arg(i)), songBytes(static_cast<char>('a' + i)));
        EXPECT_EQ(test::treeSnapshot(root), ipodBefore);
        EXPECT_FALSE(run->Copying);
    }
}

TEST_F(RunEndTest, CancelOnTheLostIPodEndsTheRunAsCancelDoesAndAnotherIPodIsNotTakenForIt)
{
    for (int i = 0; i < 4; ++i)
        add(QStringLiteral("A"), QStringLiteral("t%1").arg(i), songBytes(static_cast<char>('a' + i)));
    writeFile(root + "/iPod_Control/iTunes/iTunesDB", "the database");
    showAndTickAll();
    const QString asItWas = keepACopy();
    int pumps = 0;
    controls.eventPump.onProcessEvents = [&] {
        if (++pumps == 2)
            takeTheIPodAway();
    };

    // Cancel: one question however many songs are left, and nothing about them.
    prompter.answers = {MessageResult::Cancel};
    run->cmdCopy_Click(options);
    EXPECT_EQ(prompter.texts(), QStringList{kIPodDisconnected});
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Cancelled);
    EXPECT_EQ(run->lastRun().failed, 0);
    EXPECT_EQ(run->lastRun().notCopied, 3);
    EXPECT_TRUE(controls.lblMessage.text().endsWith(", 3 not copied")) << controls.lblMessage.text().toStdString();
    EXPECT_EQ(filesUnder(dest), QStringList{"t0.mp3"});
    EXPECT_FALSE(run->Copying);

    // Retry while another iPod (another database) sits at the mount point: the run goes on
    // waiting for its own, until the Cancel button ends it.
    plugIn(asItWas);
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    prompter.shown.clear();
    const QString other = dir.path() + "/other";
    writeFile(other + "/iPod_Control/iTunes/iTunesDB", "another iPod's database");
    pumps = 0;
    int pumpsWhileWaiting = 0;
    controls.eventPump.onProcessEvents = [&] {
        if (++pumps == 2) {
            takeTheIPodAway();
            plugIn(other);
        }
        if (controls.lblMessage.text() == kWaitingForIPod && ++pumpsWhileWaiting == 2)
            run->cmdCopy_Click(options);  // the button reads "&Cancel"
    };
    prompter.answers = {MessageResult::Retry};
    run->cmdCopy_Click(options);
    EXPECT_EQ(prompter.texts(), QStringList{kIPodDisconnected});
    EXPECT_EQ(pumpsWhileWaiting, 2);
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Cancelled);
    EXPECT_EQ(filesUnder(dest), QStringList{"t0.mp3"});
    EXPECT_EQ(readFile(root + "/iPod_Control/iTunes/iTunesDB"), "another iPod's database");
}

/// The process that serves the FUSE mount at `mountPoint`; 0 when none is found.
pid_t fuseDaemonOf(const QString& mountPoint)
{
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QByteArray args = cmdline.readAll();
            if (args.split('\0').value(0).endsWith("fusefat") && args.contains(QFile::encodeName(mountPoint)))
                return static_cast<pid_t>(entry.toInt());
        }
    }
    return 0;
}

/// Waits (at most a minute) until the process `pid`, not a child of ours, has ended.
bool waitForExit(pid_t pid)
{
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;  // gone already
    pollfd ended{fd, POLLIN, 0};
    const bool done = ::poll(&ended, 1, 60000) == 1;
    ::close(fd);
    return done;
}

TEST_F(RunEndTest, AFatIPodWhoseMountDiesIsTheSameIPodWhenMountedAgain)
{
    // The first mount writes the iPod's files and ends cleanly, so that the image holds them
    // before a mount of it is killed.
    const QString image = dir.path() + "/ipod.img";
    pid_t daemon = 0;
    {
        test::FuseFatMount first(image, root, 16);
        if (!first.ok())
            GTEST_SKIP() << "needs mkfs.vfat, fusefat and FUSE";
        daemon = first.daemon();
        for (int i = 0; i < 3; ++i)
            add(QStringLiteral("A"), QStringLiteral("t%1").arg(i), songBytes(static_cast<char>('a' + i)));
        writeFile(root + "/iPod_Control/iTunes/iTunesDB", "the database");
    }
    ASSERT_TRUE(waitForExit(daemon));
    const auto mount = [&] {
        return QProcess::execute(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, root})
                       == 0
                   ? fuseDaemonOf(root)
                   : 0;
    };
    struct Unmount {
        QString at;
        ~Unmount()
        {
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-z"), at});
        }
    } unmountAtEnd{root};
    daemon = mount();
    ASSERT_GT(daemon, 0);
    showAndTickAll();
    const auto ipodBefore = test::treeSnapshot(root);

    // Before the second song the daemon dies: every look at the mount is "Transport endpoint is
    // not connected". Plugged in again means unmounted and mounted anew: another device number.
    int pumps = 0;
    controls.eventPump.onProcessEvents = [&] {
        if (++pumps == 2) {
            ASSERT_EQ(::kill(daemon, SIGKILL), 0);
            ASSERT_TRUE(waitForExit(daemon));
        }
    };
    prompter.responder = [&](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
        if (shown.text != kIPodDisconnected)
            return std::nullopt;
        EXPECT_EQ(QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-z"), root}),
                  0)
            << "the run keeps nothing of the dead mount open";
        daemon = mount();
        EXPECT_GT(daemon, 0);
        return MessageResult::Retry;
    };

    run->cmdCopy_Click(options);

    EXPECT_EQ(prompter.texts(), (QStringList{kIPodDisconnected, "Copy completed!"}));
    EXPECT_EQ(filesUnder(dest), (QStringList{"t0.mp3", "t1.mp3", "t2.mp3"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readFile(dest + QStringLiteral("/t%1.mp3").arg(i)), songBytes(static_cast<char>('a' + i)));
    EXPECT_EQ(test::treeSnapshot(root), ipodBefore);
}

TEST(DestinationCheckScratch, AnExistingDestinationMustTakeAFileAndKeepsNothingOfTheTrial)
{
    QTemporaryDir dir;
    const QString backing = dir.path() + "/backing";
    const QString readOnly = dir.path() + "/read-only";
    ASSERT_TRUE(QDir().mkpath(backing) && QDir().mkpath(readOnly));
    test::FakeDestinationBox box;
    RecordingPrompter prompter;
    DestinationCheck check;

    box.boxText = backing;
    EXPECT_TRUE(check.check(box, prompter).passed);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(QDir(backing).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << "the scratch file of the trial is gone";

    auto mount = test::ScopedMount::readOnlyBind(backing, readOnly);
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    box.boxText = readOnly;
    EXPECT_FALSE(check.check(box, prompter).passed);
    ASSERT_EQ(prompter.texts(), QStringList{"The destination folder is read-only."});
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(prompter.shown[0].title, kTitleError);
}

}  // namespace
}  // namespace quillet
