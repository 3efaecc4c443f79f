// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The end of a run on the desktop: the message box's "Open Folder", which opens the destination,
// and the notification that tells the end while the window is in the background (a stand-in
// notification service on a bus of the test's own).

#include "copy/copy_run.h"
#include "support/fake_notification_service.h"
#include "support/private_dbus.h"
#include "ui/desktop_notifier.h"
#include "ui/message_box_prompter.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace quillet::test {
namespace {

// These tests play whole copy runs through the window and check what reaches the user when a run
// ends. In the fixture's tests a recording prompter answers the messages, and the recorded texts,
// opened folders and received notifications are compared once the click on the copy button has
// returned. MessageBoxPrompterOffer instead opens a real message box and answers it from a timer.
// Focus changes and bus messages arrive asynchronously, so those checks poll with the event loop
// running, for at most this many milliseconds.
constexpr int kLimitMs = 60000;

// The helpers that assert return void, as ASSERT_ macros require. A failed assertion there leaves
// only the helper, and the test body goes on.
class RunEndDesktopTest : public WindowTest {
  protected:
    /// The window with Alpha Band's three songs ticked for the destination.
    Form1& startWithTicks()
    {
        plugSmallIPod();
        Form1& w = start();
        // Row 0 is the All row, so row 1 is the first artist.
        clickCheck(w.lstArtists, 1);
        w.txtDestination->setText(destination());
        return w;
    }

    /// Another window takes the focus, as when the user works elsewhere during a run.
    void sendToTheBackground(Form1& w)
    {
        m_elsewhere.show();
        m_elsewhere.activateWindow();
        // The window system grants activation some time after the request, so a run started
        // without this wait could still find the copy window in front.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &m_elsewhere; }, kLimitMs));
        ASSERT_NE(QApplication::activeWindow(), &w);
    }
    void bringToTheFront(Form1& w)
    {
        m_elsewhere.hide();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, kLimitMs));
    }

    /// Runs the copy into an empty destination.
    void copy(Form1& w)
    {
        // Songs left by an earlier run in the same test would otherwise be met as existing files,
        // and the end message could differ.
        QDir(destination()).removeRecursively();
        // removeRecursively() deletes the folder itself too, so it has to be made again.
        ASSERT_TRUE(QDir().mkpath(destination()));
        // Callers check the end message straight after this, relying on click() returning only
        // when the run is over.
        w.cmdCopy->click();
    }

  private:
    // It has no parent, which makes it a top-level window that can take the activation away from
    // the copy window.
    QWidget m_elsewhere;
};

TEST_F(RunEndDesktopTest, OpenFolderOnTheEndMessageOpensTheDestination)
{
    Form1& w = startWithTicks();
    const QString noon = ipodRoot() + QStringLiteral("/iPod_Control/Music/F01/AAAB.wav");
    struct Case {
        const char* name;
        bool missing;  // Noon's file gone: the summary in place of "Copy completed!"
        MessageResult answer;
        QStringList opened;
    };
    // The case with the missing file must stay last: it deletes Noon from the iPod and nothing
    // puts it back, while the cases before it need all three songs.
    const Case cases[] = {
        {"completed, OK", false, MessageResult::Ok, {}},
        {"completed, Open Folder", false, MessageResult::Offered, {destination()}},
        {"summary, Open Folder", true, MessageResult::Offered, {destination()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prompter and desktop are shared by all cases, so records of the previous case would
        // spoil the comparisons below.
        prompter.shown.clear();
        desktop.openedFolders.clear();
        if (c.missing) {
            ASSERT_TRUE(QFile::remove(noon));
        }
        // With Noon missing, the run first asks about that file. Ignore lets it go on to the other
        // two songs, and the case's own answer is kept for the end message.
        prompter.responder = [&](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
            if (shown.buttons == MessageButtons::AbortRetryIgnore)
                return MessageResult::Ignore;
            return c.answer;
        };

        copy(w);

        ASSERT_FALSE(prompter.shown.empty());
        // The last message is the end message; in the missing case the question about the file
        // comes before it.
        const RecordingPrompter::Shown& end = prompter.shown.back();
        EXPECT_EQ(end.offer, QStringLiteral("Open Folder"));
        // Exactly one of the two texts must appear: with Noon missing, two of three songs are
        // copied and the summary shows, otherwise the plain completion text.
        EXPECT_EQ(end.text.startsWith(QStringLiteral("Copied 2 files")), c.missing) << end.text.toStdString();
        EXPECT_EQ(end.text == QStringLiteral("Copy completed!"), !c.missing) << end.text.toStdString();
        EXPECT_EQ(end.title, QStringLiteral("Quillet"));
        EXPECT_EQ(desktop.openedFolders, c.opened);
        // The caption is "&Cancel" during a run, so this shows that the button has gone back to
        // its idle state.
        EXPECT_EQ(w.cmdCopy->text(), QStringLiteral("&Copy to destination"));
    }
}

TEST(MessageBoxPrompterOffer, TheOfferedButtonStandsBesideTheStandardOnesWhichKeepEnterAndEscape)
{
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        MessageResult expected;
    };
    const Case cases[] = {
        {"Open Folder clicked",
         [](QMessageBox& box) {
             // The offered button is not one of QMessageBox's standard buttons, so it is looked up
             // by its caption.
             for (QAbstractButton* button : box.buttons())
                 if (button->text() == QStringLiteral("Open Folder"))
                     button->click();
         },
         MessageResult::Offered},
        {"OK clicked", [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); }, MessageResult::Ok},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, MessageResult::Ok},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, MessageResult::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxPrompter prompter;
        QStringList captions;
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool answered = false;
        // offeringMessage() blocks until the box is answered, so the answer is queued beforehand
        // and runs inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The caption of the standard button can vary with platform and language, so it is
            // replaced by a fixed mark.
            for (QAbstractButton* button : box->buttons())
                captions << (button == box->button(QMessageBox::Ok) ? QStringLiteral("(OK)") : button->text());
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            c.answer(*box);
            // A key the box ignores would leave it open for good.
            answered = !box->isVisible();
            if (!answered)
                box->button(QMessageBox::Ok)->click();
        });
        const MessageResult result =
            prompter.offeringMessage(QStringLiteral("Open Folder"), QStringLiteral("Copy completed!"), QString(),
                                     MessageIcon::Information, MessageButtons::Ok, kTitleQuillet);
        EXPECT_TRUE(answered) << "the answer closes the box";
        EXPECT_EQ(result, c.expected);
        // Sorting makes the check independent of the order in which the box lists its buttons; "("
        // sorts before "O".
        captions.sort();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("(OK)"), QStringLiteral("Open Folder")}));
        EXPECT_EQ(text, QStringLiteral("Copy completed!"));
        EXPECT_EQ(title, QStringLiteral("Quillet"));
        EXPECT_EQ(icon, QMessageBox::Information);
    }
}

TEST_F(RunEndDesktopTest, AWindowInTheBackgroundAtTheEndNotifiesTheDesktopOfTheEndMessage)
{
    PrivateDBus bus;
    ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
    // The service has to be on the bus before the run ends, or the notification would find no
    // receiver.
    FakeNotificationService service(bus.address());
    ASSERT_TRUE(service.ok());
    Form1& w = startWithTicks();
    // This comes before the run, so that its notification goes to the test's bus.
    w.notifier().setBusAddress(bus.address());
    prompter.fallback = MessageResult::Ok;

    sendToTheBackground(w);
    copy(w);
    // The notification crosses the bus and may arrive after copy() has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.received.empty(); }, kLimitMs));
    ASSERT_EQ(service.received.size(), 1u);
    EXPECT_EQ(service.received[0].summary, QStringLiteral("Quillet"));
    EXPECT_EQ(service.received[0].body, QStringLiteral("Copy completed!"));
    EXPECT_EQ(service.received[0].appName, QStringLiteral("Quillet"));
    EXPECT_EQ(service.received[0].hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("org.quillet.Quillet"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Copy completed!")}) << "the message box as ever";

    // In front: no notification. One sent after the run arrives alone, and a notification of the
    // run, sent before it on the same connection, would have come first.
    service.received.clear();
    bringToTheFront(w);
    copy(w);
    w.notifier().notify(QStringLiteral("after the run"), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.received.empty(); }, kLimitMs));
    ASSERT_EQ(service.received.size(), 1u);
    EXPECT_EQ(service.received[0].summary, QStringLiteral("after the run"));
}

TEST_F(RunEndDesktopTest, WithoutANotificationServiceTheRunEndsAsEver)
{
    PrivateDBus bus;
    ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
    Form1& w = startWithTicks();
    w.notifier().setBusAddress(bus.address());
    prompter.fallback = MessageResult::Ok;

    sendToTheBackground(w);
    copy(w);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Copy completed!")});
    EXPECT_EQ(w.cmdCopy->text(), QStringLiteral("&Copy to destination"));
    EXPECT_TRUE(w.cmdCopy->isEnabled());
    // All three ticked songs arrive, so the failed notification costs the run nothing.
    EXPECT_EQ(filesUnder(destination()).size(), 3);

    // The bus had no one to tell; a service that comes later hears only what is sent then.
    FakeNotificationService service(bus.address());
    ASSERT_TRUE(service.ok());
    w.notifier().notify(QStringLiteral("later"), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.received.empty(); }, kLimitMs));
    ASSERT_EQ(service.received.size(), 1u);
    EXPECT_EQ(service.received[0].summary, QStringLiteral("later"));
}

}  // namespace
}  // namespace quillet::test
