// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// What the window says at the end of a copy run and when the iPod goes away during one: the
// summary with the songs not copied in its details, one question for the lost iPod, and the
// message box that holds the details.

#include "window_fixture.h"

#include "copy/copy_run.h"
#include "ui/message_box_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace quillet::test {
namespace {

// Plays copy runs that go wrong and compares the recorded messages, the status label and the files
// at the destination. The responder given to the prompter decides each answer while the run is
// under way, and timers queued on the event loop change the iPod's folder in the middle of it. The
// last test opens real message boxes to see where the details end up. This dash joins artist and
// title in the expected texts.
const QString kDash = QStringLiteral(" \u2013 ");

TEST_F(WindowTest, ARunThatMissedASongEndsWithTheSummaryAndTheSongInItsDetails)
{
    plugSmallIPod();
    Form1& w = start();
    clickCheck(w.lstArtists, 1);  // Alpha Band: Morning, Noon, Evening
    w.txtDestination->setText(destination());
    const QString noon = ipodRoot() + QStringLiteral("/iPod_Control/Music/F01/AAAB.wav");
    // The file goes only after the window has started, so Noon is already listed and ticked, and
    // the run itself discovers the loss.
    ASSERT_TRUE(QFile::remove(noon));
    // Only the question about the missing file is answered here; for the end message the responder
    // returns no answer of its own.
    prompter.responder = [](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
        if (shown.buttons == MessageButtons::AbortRetryIgnore)
            return MessageResult::Ignore;
        return std::nullopt;
    };

    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);

    // One question for Noon and one end message; Morning and Evening pass without any.
    ASSERT_EQ(prompter.shown.size(), 2u) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Alpha Band") + kDash + QStringLiteral("Noon\rFile not found: \"")
                                          + noon + "\" on the iPod");
    const RecordingPrompter::Shown& end = prompter.shown[1];
    EXPECT_TRUE(end.text.startsWith(QStringLiteral("Copied 2 files ("))) << end.text.toStdString();
    // Of three ticked songs two are copied, so Noon counts both as failed and as not copied.
    EXPECT_TRUE(end.text.endsWith(QStringLiteral(", skipped 0 existing, 1 failed, 1 not copied.")))
        << end.text.toStdString();
    // The details give a short reason without the path, unlike the question asked during the run.
    EXPECT_EQ(end.details, QStringLiteral("Alpha Band") + kDash + QStringLiteral("Noon: File not found on the iPod"));
    EXPECT_EQ(end.icon, MessageIcon::Exclamation);
    EXPECT_EQ(end.title, QStringLiteral("Quillet"));
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Copy completed!")));
    EXPECT_TRUE(w.lblMessage->text().endsWith(QStringLiteral(", 1 not copied"))) << w.lblMessage->text().toStdString();
    // Evening keeps its track number 03 although 02 is absent.
    EXPECT_EQ(filesUnder(destination()),
              (QStringList{"Alpha Band/First Light/01 Morning.wav", "Alpha Band/First Light/03 Evening.mp3"}));
}

TEST_F(WindowTest, AnIPodPulledOutDuringACopyIsOneQuestionAndRetryWaitsForItToComeBack)
{
    plugSmallIPod();
    Form1& w = start();
    clickCheck(w.lstArtists, 1);  // Alpha Band's three songs
    w.txtDestination->setText(destination());
    // The spare copy lies beside the destination, not in it, so filesUnder(destination()) does not
    // count it.
    const QString asItWas = destination() + QStringLiteral("-ipod");
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), ipodRoot(), asItWas}), 0);
    const auto plugIn = [&] {
        // This relies on the iPod's folder being gone: if it still existed, cp would put the copy
        // inside it instead of restoring it.
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), asItWas, ipodRoot()}), 0);
    };

    // Pulled out as the first song's turn comes (the run's first look at its input).
    QTimer::singleShot(0, &w, [&] { ASSERT_TRUE(QDir(ipodRoot()).removeRecursively()); });
    QString statusWhileWaiting;
    bool copyButtonLiveWhileWaiting = false;
    // Any other message is left unanswered here, so an unexpected second question would show up in
    // the list of texts below.
    prompter.responder = [&](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
        if (shown.text != kIPodDisconnected)
            return std::nullopt;
        // Plugged in again once the run waits for it; the window goes on taking input meanwhile.
        QTimer::singleShot(0, &w, [&] {
            // Read from the timer, because the run starts waiting only after the responder has
            // returned Retry.
            statusWhileWaiting = w.lblMessage->text();
            copyButtonLiveWhileWaiting = w.cmdCopy->isEnabled() && w.cmdCopy->text() == QStringLiteral("&Cancel");
            plugIn();
        });
        // Retry is returned with the folder still missing; the queued timer restores it once the
        // waiting run lets events through.
        return MessageResult::Retry;
    };

    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);

    // Three songs were still to be copied, yet the loss of the iPod is asked about once, not once
    // for each song.
    EXPECT_EQ(prompter.texts(), (QStringList{kIPodDisconnected, QStringLiteral("Copy completed!")}));
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(statusWhileWaiting, QStringLiteral("Waiting for the iPod to be plugged in again..."));
    EXPECT_TRUE(copyButtonLiveWhileWaiting) << "Cancel stays at hand while the run waits";
    // The first song is there too, so the run resumed with the song it was interrupted at and
    // skipped none.
    EXPECT_EQ(filesUnder(destination()),
              (QStringList{"Alpha Band/First Light/01 Morning.wav", "Alpha Band/First Light/02 Noon.wav",
                           "Alpha Band/First Light/03 Evening.mp3"}));
    // The spare copy was made by this test outside the destination folder, so it is removed here.
    QDir(asItWas).removeRecursively();
}

TEST(MessageBoxPrompterDetails, TheDetailsAreFoldedUnderTheMessage)
{
    struct Seen {
        QString text;
        QString details;
    };
    // The timer is queued before ask() blocks in the box. It copies the box's texts into seen and
    // clicks OK, which lets ask() return its result.
    const auto show = [](const std::function<MessageResult(MessageBoxPrompter&)>& ask, Seen& seen) {
        MessageBoxPrompter prompter;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = Seen{box->text(), box->detailedText()};
            box->button(QMessageBox::Ok)->click();
        });
        return ask(prompter);
    };
    // Two songs, one to a line, so the check also covers the line break within the details.
    const QString details = QStringLiteral("A") + kDash + QStringLiteral("B: File not found on the iPod\nC") + kDash
                            + QStringLiteral("D: Read-only file system at the destination");
    Seen seen;
    EXPECT_EQ(show(
                  [&](MessageBoxPrompter& p) {
                      return p.detailedMessage(
                          QStringLiteral("Copied 1 files (1 KB), skipped 0 existing, 2 failed, 2 not copied."), details,
                          MessageIcon::Exclamation, MessageButtons::Ok, kTitleQuillet);
                  },
                  seen),
              MessageResult::Ok);
    EXPECT_EQ(seen.text, QStringLiteral("Copied 1 files (1 KB), skipped 0 existing, 2 failed, 2 not copied."));
    EXPECT_EQ(seen.details, details);

    // The same seen is overwritten as a whole, so the empty details below belong to this second
    // box and are not left from the first.
    EXPECT_EQ(show(
                  [](MessageBoxPrompter& p) {
                      return p.message(QStringLiteral("Copy completed!"), MessageIcon::Information, MessageButtons::Ok,
                                       kTitleQuillet);
                  },
                  seen),
              MessageResult::Ok);
    EXPECT_EQ(seen.text, QStringLiteral("Copy completed!"));
    EXPECT_TRUE(seen.details.isEmpty());
}

}  // namespace
}  // namespace quillet::test
