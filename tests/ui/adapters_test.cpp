// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The adapters of the window's widgets to the logic's ports: the notifications the browser's
// guards rely on, the progress bar's scaling, the overwrite window and the message boxes.

#include "ui/accessible_names.h"
#include "ui/check_list.h"
#include "ui/message_box_prompter.h"
#include "ui/overwrite_dialog.h"
#include "ui/widget_ports.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quillet {
namespace {

/// A list adapter whose notifications are written down as they arrive, with the state the
/// handler could read at that moment.
struct RecordedList {
    QListView view;
    CheckListAdapter list{view};
    QStringList events;

    RecordedList()
    {
        list.setNotifications(
            [this] { events << QStringLiteral("click %1").arg(list.currentRow()); },
            [this](int row) {
                events << QStringLiteral("check %1=%2 of %3").arg(row).arg(list.checked(row)).arg(list.checkedCount());
            });
        list.setRows({QStringLiteral("All (3 Items)"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                     {false, true, false, false});
    }
};

TEST(CheckListAdapter, FillingRaisesNothingAndLeavesNoCurrentRow)
{
    RecordedList r;
    EXPECT_TRUE(r.events.isEmpty());
    EXPECT_EQ(r.list.count(), 4);
    EXPECT_EQ(r.list.currentRow(), -1);
    EXPECT_EQ(r.list.checkedCount(), 1);
    EXPECT_EQ(r.list.text(2), QStringLiteral("b"));
    EXPECT_EQ(r.view.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    r.list.clear();
    EXPECT_EQ(r.list.count(), 0);
    EXPECT_EQ(r.list.checkedCount(), 0);
    EXPECT_TRUE(r.events.isEmpty());
}

TEST(CheckListAdapter, ProgramWritesRaiseNotificationsOnlyForChanges)
{
    RecordedList r;
    r.list.setCurrentRow(0);
    r.list.setCurrentRow(0);
    r.list.setCurrentRow(2);
    r.list.setChecked(1, true);  // already ticked
    r.list.setChecked(2, true);
    r.list.setCheckedFrom(0, true);
    EXPECT_EQ(r.events, (QStringList{"click 0", "click 2", "check 2=1 of 2", "check 0=1 of 3", "check 3=1 of 4"}));
    EXPECT_EQ(r.view.currentIndex().row(), 2) << "the view shows the current row";
}

// Row 0 made current after a refill: the view shows it current and selected, the keyboard moves
// on from it, and a list the user had scrolled down comes back to the top so that it is in view.
TEST(CheckListAdapter, FirstRowMadeCurrentAfterARefillIsCurrentSelectedAndInView)
{
    QListView view;
    CheckListAdapter list(view);
    QStringList events;
    list.setNotifications([&] { events << QStringLiteral("click %1").arg(list.currentRow()); }, [](int) {});
    QStringList texts;
    for (int i = 0; i < 2000; ++i)
        texts << QStringLiteral("Song %1").arg(i);
    const std::vector<bool> ticks(static_cast<std::size_t>(texts.size()), false);
    view.resize(200, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    list.setRows(texts, ticks);
    list.setCurrentRow(0);
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 1) << "the keyboard goes on from the current row";
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);

    list.setCurrentRow(1999);  // scrolls down to the last row
    QCoreApplication::processEvents();
    ASSERT_GT(view.verticalScrollBar()->value(), 0);
    list.clear();
    list.setRows(texts, ticks);
    list.setCurrentRow(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0) << "row 0 is brought into view";
    EXPECT_TRUE(view.visualRect(view.model()->index(0, 0)).intersects(view.viewport()->rect()));
    EXPECT_EQ(events, (QStringList{"click 0", "click 1", "click 1999", "click 0"}));
}

TEST(CheckListAdapter, HiddenListRaisesTheSameAndPaintsWhenShown)
{
    RecordedList r;
    r.list.setVisible(false);
    EXPECT_FALSE(r.view.updatesEnabled());
    r.list.setCurrentRow(3);
    r.list.setChecked(3, true);
    r.list.setVisible(true);
    EXPECT_TRUE(r.view.updatesEnabled());
    EXPECT_EQ(r.events, (QStringList{"click 3", "check 3=1 of 2"}));
    EXPECT_EQ(r.view.model()->index(3, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST(CheckListAdapter, UserTickMakesItsRowCurrentFirst)
{
    RecordedList r;
    r.list.setCurrentRow(0);
    r.events.clear();
    r.view.resize(200, 200);
    r.view.show();
    // What the view's delegate does for a click on a check box or the space bar.
    r.view.model()->setData(r.view.model()->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(r.events, (QStringList{"click 2", "check 2=1 of 2"}));

    // The user moving the current row with the keyboard raises the click once.
    r.events.clear();
    r.view.setFocus();
    QTest::keyClick(&r.view, Qt::Key_Down);
    EXPECT_EQ(r.events, (QStringList{"click 3"}));
    QTest::keyClick(&r.view, Qt::Key_Space);
    EXPECT_EQ(r.events, (QStringList{"click 3", "check 3=1 of 3"}));
}

TEST(ProgressBarAdapter, ScalesByteCountsBeyondTheIntRange)
{
    struct Case {
        float maximum;
        float value;
        int steps;
    };
    const Case cases[] = {
        {160e9f, 80e9f, ProgressBarAdapter::kSteps / 2},
        {160e9f, 160e9f, ProgressBarAdapter::kSteps},
        {160e9f, 200e9f, ProgressBarAdapter::kSteps},  // never past the end
        {0, 5, 0},                                     // nothing to measure against
        {5e9f, 0, 0},
    };
    for (const Case& c : cases) {
        QProgressBar bar;
        ProgressBarAdapter adapter(bar);
        adapter.setMaximum(c.maximum);
        adapter.setValue(c.value);
        EXPECT_EQ(bar.value(), c.steps) << c.maximum << " / " << c.value;
        EXPECT_EQ(bar.maximum(), ProgressBarAdapter::kSteps);
    }
}

TEST(ProgressBarAdapter, OnlyTheThrottledBarSkipsMovesBelowHalfAPercent)
{
    // The selection gauge shows every value; a load or a copy run feeding the bar once per track
    // repaints it only for visible steps, and always at the ends.
    struct Case {
        bool throttled;
        std::vector<float> values;  // of a maximum of 1 000 000
        std::vector<int> shown;
    };
    const Case cases[] = {
        {false, {1, 3, 2, 6000, 5999, 0}, {1, 3, 2, 6000, 5999, 0}},
        {true, {1, 3, 2, 6000, 5999, 1'000'000, 0}, {0, 0, 0, 6000, 6000, 1'000'000, 0}},
    };
    for (const Case& c : cases) {
        QProgressBar bar;
        ProgressBarAdapter adapter(bar, c.throttled);
        adapter.setMaximum(1'000'000);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            adapter.setValue(c.values[i]);
            EXPECT_EQ(bar.value(), c.shown[i]) << (c.throttled ? "throttled " : "exact ") << c.values[i];
        }
    }
}

TEST(ProgressBarAdapter, TheThrottledBarIsPaintedWithTheWindowNotInsideEachStep)
{
    // A load moves the bar hundreds of times; painting it inside each step cost more than the
    // load. The selection gauge still paints each value at once.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    };
    for (const bool throttled : {false, true}) {
        QWidget window;
        window.resize(400, 40);
        auto* bar = new QProgressBar(&window);
        bar->setGeometry(0, 20, 400, 14);
        ProgressBarAdapter adapter(*bar, throttled);
        adapter.setMaximum(100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        PaintCount count;
        bar->installEventFilter(&count);
        for (int value = 10; value <= 50; value += 10)
            adapter.setValue(static_cast<float>(value));
        EXPECT_EQ(bar->value(), ProgressBarAdapter::kSteps / 2);
        EXPECT_EQ(count.paints, throttled ? 0 : 5) << (throttled ? "throttled" : "exact");
        QCoreApplication::processEvents();
        EXPECT_EQ(count.paints, throttled ? 1 : 5) << "the last step is shown by the next paint";
        EXPECT_TRUE(bar->updatesEnabled());
    }
}

TEST(StableAccessibleName, ReplacesAnInterfaceAScreenReaderAskedForEarlier)
{
    // A screen reader asks for a widget's interface as soon as the widget exists.
    QComboBox combo;
    combo.addItems({QStringLiteral("(/media/a) A"), QStringLiteral("(/media/b) B")});
    QTabBar tabs;
    tabs.addTab(QStringLiteral("All Files"));
    tabs.addTab(QStringLiteral("&Video"));
    tabs.setCurrentIndex(1);
    ASSERT_NE(QAccessible::queryAccessibleInterface(&combo), nullptr);
    ASSERT_NE(QAccessible::queryAccessibleInterface(&tabs), nullptr);

    setStableAccessibleName(combo, QStringLiteral("Select an iPod"));
    setStableAccessibleName(tabs, QStringLiteral("Type"));
    QAccessibleInterface* chooser = QAccessible::queryAccessibleInterface(&combo);
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&tabs);
    EXPECT_EQ(chooser->text(QAccessible::Name), QStringLiteral("Select an iPod"));
    EXPECT_EQ(chooser->text(QAccessible::Value), QStringLiteral("(/media/a) A"));
    EXPECT_EQ(strip->text(QAccessible::Name), QStringLiteral("Type"));
    EXPECT_EQ(strip->text(QAccessible::Value), QStringLiteral("Video"));
    EXPECT_EQ(strip->child(1)->text(QAccessible::Name), QStringLiteral("Video"));
}

TEST(FullNameLabelAdapter, ShowsOneAmpersandForEachDoubledOne)
{
    QLabel label;
    label.resize(300, 20);
    FullNameLabelAdapter adapter(label);
    adapter.setCaption(QStringLiteral("Simon && Garfunkel / <b>Live</b>"));
    EXPECT_EQ(label.text(), QStringLiteral("Simon & Garfunkel / <b>Live</b>"));
    EXPECT_EQ(adapter.caption(), QStringLiteral("Simon && Garfunkel / <b>Live</b>"));
    EXPECT_GT(adapter.textWidth(QStringLiteral("WWWW")), adapter.textWidth(QStringLiteral("i")));
}

TEST(OverwriteDialog, AnswersByItsButtonsAndCancelsByItsCloseBox)
{
    struct Case {
        std::optional<int> button;  // nothing: the close box
        bool same;
        int choice;
        bool forAll;
    };
    const Case cases[] = {
        {0, false, OverwriteAnswer::Replace, false},
        {0, true, OverwriteAnswer::Replace, true},
        {1, true, OverwriteAnswer::Skip, true},
        {2, true, OverwriteAnswer::Cancel, false},  // Cancel never holds for all
        {std::nullopt, true, OverwriteAnswer::Cancel, false},
    };
    for (const Case& c : cases) {
        OverwriteState state;
        state.OverwritePath = QStringLiteral("/music/a.mp3");
        state.OverwriteChoice = OverwriteAnswer::Replace;
        state.ask();
        OverwriteDialog dialog(state.OverwritePath);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Overwrite File"));
        EXPECT_EQ(dialog.lblMessage->text(), QStringLiteral("File already exists: \"/music/a.mp3\". Replace it?"));
        EXPECT_FALSE(dialog.chkSame->isChecked()) << "a fresh window every time";
        dialog.show();
        if (c.same)
            QTest::mouseClick(dialog.chkSame, Qt::LeftButton);
        if (c.button)
            QTest::mouseClick(dialog.cmdOverwrite[static_cast<size_t>(*c.button)], Qt::LeftButton);
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        if (dialog.pressedIndex() >= 0)
            state.answer(dialog.pressedIndex(), dialog.sameForAll());
        EXPECT_EQ(state.OverwriteChoice, c.choice);
        EXPECT_EQ(state.OverwriteForAll, c.forAll);
    }
}

TEST(OverwriteDialog, WidthFollowsTheMessage)
{
    OverwriteDialog shortOne(QStringLiteral("/a"));
    OverwriteDialog longOne(QStringLiteral("/music/") + QString(50, QLatin1Char('x')));
    const int buttonsRight = shortOne.cmdOverwrite[2]->geometry().right();
    EXPECT_GT(shortOne.width(), buttonsRight) << "never narrower than its buttons";
    EXPECT_GT(longOne.width(), shortOne.width());
    EXPECT_GE(longOne.lblMessage->width(),
              longOne.lblMessage->fontMetrics().horizontalAdvance(longOne.lblMessage->text()));
    EXPECT_EQ(longOne.cmdOverwrite[0]->x(), shortOne.cmdOverwrite[0]->x()) << "buttons stay at the left";
}

TEST(MessageBoxPrompter, ShowsTheTextIconButtonsAndTitleAndReturnsTheButton)
{
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        QMessageBox::StandardButton press;  // NoButton: Escape
        MessageResult result;
    };
    const Case cases[] = {
        {MessageIcon::Exclamation, MessageButtons::AbortRetryIgnore, QMessageBox::Warning,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry, MessageResult::Retry},
        {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes, MessageResult::Yes},
        {MessageIcon::Exclamation, MessageButtons::OkCancel, QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, MessageResult::Cancel},
        {MessageIcon::Critical, MessageButtons::Ok, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok,
         MessageResult::Ok},
    };
    for (const Case& c : cases) {
        MessageBoxPrompter prompter;
        QString seenText, seenTitle;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons seenButtons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            seenButtons = box->standardButtons();
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        const MessageResult result =
            prompter.message(QStringLiteral("Not enough space\rCopy anyway?"), c.icon, c.buttons, kTitleQuillet);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(seenText, QStringLiteral("Not enough space\nCopy anyway?"));
        EXPECT_EQ(seenTitle, QStringLiteral("Quillet"));
        EXPECT_EQ(seenIcon, c.qtIcon);
        EXPECT_EQ(seenButtons, c.qtButtons);
    }
}

}  // namespace
}  // namespace quillet
