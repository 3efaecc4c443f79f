// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The end message of a run where a window shows it: "Open Folder" offered beside OK, the
// destination opened when chosen, and the desktop told the end when the window is in the
// background. The command line's end stays as it was.

#include "copy/copy_run.h"
#include "headless/headless_copy_window.h"
#include "support/copy_run_rig.h"
#include "support/file_helpers.h"
#include "support/recording_prompter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace quillet {
namespace {

using test::RecordingPrompter;

/// A window that can open folders and notify the desktop, noting both.
class DesktopWindow : public HeadlessCopyWindow {
  public:
    bool canOpenFolder() const override { return true; }
    void openFolder(const QString& folder) override { opened << folder; }
    void notifyDesktop(const QString& text) override { notified << text; }

    QStringList opened;
    QStringList notified;
};

// Sets up an iPod with two one-byte tracks, "One" and "Two", ticked for copying with no folder
// boxes set. The tests run it through `window`, which records folder openings and notifications,
// or through the rig's own headless controls.
class RunEndOfferTest : public ::testing::Test, protected test::CopyRunRig {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(root));
        options.boxes = NamingBoxes{};
        test::addTrackWithFile(library, root, QStringLiteral("Alpha"), QStringLiteral("Album"), QStringLiteral("One"),
                               0, "1");
        m_two = test::addTrackWithFile(library, root, QStringLiteral("Alpha"), QStringLiteral("Album"),
                                       QStringLiteral("Two"), 0, "2")
                    .Path.toString();
        // Ticking comes after both tracks are added, and the ticks live in the browser, so a test
        // can run several copies without ticking again.
        showAndTickAll();
        window.root = root;
    }

    /// The run through `window` in place of the command line's.
    void runInTheWindow()
    {
        // The window is the one control swapped; the prompter and asker stay the rig's, so a test
        // scripts and reads them as for a headless run. The list below is positional and has to
        // keep the order of the CopyControls members.
        const CopyControls headless = controls.copyControls(prompter, asker, &volume);
        const CopyControls windowed{window,
                                    headless.txtDestination,
                                    headless.lblMessage,
                                    headless.prgCopy,
                                    headless.eventPump,
                                    headless.prompter,
                                    headless.overwrite,
                                    headless.volumes};
        run = std::make_unique<CopyRun>(library, *browser, windowed);
        run->cmdCopy_Click(options);
    }

    // The file is not put back, so on a second call remove() fails and the exists() check lets the
    // call pass.
    void missASong() { ASSERT_TRUE(QFile::remove(m_two) || !QFile::exists(m_two)); }
    void ignoreErrors()
    {
        // Answers the question about the missing song with Ignore, so that the run goes on to its
        // end. Returning nullopt leaves the end message to `prompter.answers`; without this split
        // the failure question would come first and take the answer meant for the end.
        prompter.responder = [](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
            if (shown.buttons == MessageButtons::AbortRetryIgnore)
                return MessageResult::Ignore;
            return std::nullopt;
        };
    }

    DesktopWindow window;

  private:
    QString m_two;
};

TEST_F(RunEndOfferTest, TheEndMessageOffersOpenFolderAndOpensTheDestinationWhenChosen)
{
    struct Case {
        const char* name;
        bool missing;  // a song's file gone: the summary in place of "Copy completed!"
        MessageResult answer;
        bool opens;
    };
    // The cases with a missing song come last, because once "Two" is deleted a later run can no
    // longer complete.
    const Case cases[] = {
        {"completed, Open Folder", false, MessageResult::Offered, true},
        {"completed, OK", false, MessageResult::Ok, false},
        {"summary, Open Folder", true, MessageResult::Offered, true},
        {"summary, OK", true, MessageResult::Ok, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left from the previous case would count as existing ones and change the counts in
        // the summary.
        QDir(dest).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dest));
        prompter.shown.clear();
        window.opened.clear();
        if (c.missing) {
            missASong();
            ignoreErrors();
        }
        prompter.answers = {c.answer};

        runInTheWindow();

        ASSERT_FALSE(prompter.shown.empty());
        // The end message is the last one shown; with a song missing, the failure question
        // precedes it.
        const RecordingPrompter::Shown& end = prompter.shown.back();
        EXPECT_EQ(end.offer, QStringLiteral("Open Folder"));
        EXPECT_EQ(end.buttons, MessageButtons::Ok);
        EXPECT_EQ(end.title, kTitleQuillet);
        if (c.missing) {
            // "One" is copied, and its single byte shows as 0 KB. "Two" counts twice: as failed
            // and as not copied.
            EXPECT_EQ(end.text, QStringLiteral("Copied 1 files (0 KB), skipped 0 existing, 1 failed, 1 not copied."));
            EXPECT_EQ(end.icon, MessageIcon::Exclamation);
            EXPECT_FALSE(end.details.isEmpty());
        } else {
            EXPECT_EQ(end.text, QStringLiteral("Copy completed!"));
            EXPECT_EQ(end.icon, MessageIcon::Information);
            EXPECT_TRUE(end.details.isEmpty());
        }
        EXPECT_EQ(window.opened, c.opens ? QStringList{dest} : QStringList());
    }
}

TEST_F(RunEndOfferTest, AWindowInTheBackgroundTellsTheDesktopTheEndMessage)
{
    // An active window gets neither a notification nor a flash.
    window.active = true;
    runInTheWindow();
    EXPECT_EQ(window.notified, QStringList());
    EXPECT_EQ(window.flashes, 0);

    QDir(dest).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dest));
    window.active = false;
    runInTheWindow();
    EXPECT_EQ(window.notified, QStringList{QStringLiteral("Copy completed!")});
    EXPECT_EQ(window.flashes, 1);

    QDir(dest).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dest));
    // `notified` grows from run to run, so it is emptied for the exact comparison below. That
    // comparison also shows that the failure question, asked while the window is inactive, is not
    // sent to the desktop.
    window.notified.clear();
    missASong();
    ignoreErrors();
    runInTheWindow();
    EXPECT_EQ(window.notified,
              QStringList{QStringLiteral("Copied 1 files (0 KB), skipped 0 existing, 1 failed, 1 not copied.")});
}

TEST_F(RunEndOfferTest, TheCommandLinesEndOffersNoButton)
{
    // Even in the background, a run over the rig's headless window ends with a plain message.
    controls.window.active = false;
    makeRun();
    run->cmdCopy_Click(options);
    ASSERT_EQ(prompter.texts(), QStringList{QStringLiteral("Copy completed!")});
    EXPECT_TRUE(prompter.shown.back().offer.isEmpty());
}

}  // namespace
}  // namespace quillet
