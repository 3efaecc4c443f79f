// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The overwrite question about a path far too long for one line, as the window puts it (through
// its OverwriteAsker): on each screen it stays within two thirds of the screen's width, shows the
// file name and the question whole, and keeps the whole path in its tool-tip and its details.

#include "support/qt_printers.h"
#include "ui/overwrite_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace quillet {
namespace {

/// A path of `length` characters under many folders, ending in `name`.
QString longPath(const QString& name, int length)
{
    QString folders = QStringLiteral("/media/alice/IPOD BACKUP/Music");
    for (int i = 1; folders.size() < length; ++i)
        folders += QStringLiteral("/Folder %1 of a deep tree").arg(i);
    return folders.left(length - static_cast<int>(name.size()) - 1) + QLatin1Char('/') + name;
}

/// Puts the question about `path` through the window's asker over `owner`; `look` sees the
/// dialog while it is up, then it is answered Skip.
void askAndLook(QWidget& owner, const QString& path, const std::function<void(OverwriteDialog&)>& look)
{
    OverwriteDialogAsker asker(&owner);
    OverwriteState state;
    state.OverwritePath = path;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        // The question is up: this runs in its own event loop.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<OverwriteDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            seen = true;
            look(*dialog);
            QTest::mouseClick(dialog->cmdOverwrite[1], Qt::LeftButton);
        }
    });
    asker.askOverwrite(state);
    EXPECT_TRUE(seen) << "no question came up";
    EXPECT_EQ(state.OverwriteChoice, OverwriteAnswer::Skip);
}

TEST(OverwriteDialog, ALongPathIsShortenedInItsMiddleWithinTwoThirdsOfTheScreen)
{
    const QString name = QStringLiteral("07 The Song at the End of the Path.mp3");
    const QString path = longPath(name, 600);
    ASSERT_EQ(path.size(), 600);
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_GE(screens.size(), 1);
    for (QScreen* screen : screens) {
        SCOPED_TRACE(screen->name().toStdString());
        const QRect available = screen->availableGeometry();
        QWidget owner;
        owner.setGeometry(available.adjusted(20, 40, -20, -20));
        owner.show();
        ASSERT_EQ(owner.screen(), screen);
        askAndLook(owner, path, [&](OverwriteDialog& dialog) {
            EXPECT_LE(dialog.width(), available.width() * 2 / 3);
            const QString shown = dialog.lblMessage->text();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("File already exists: \"/media/"))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QLatin1Char('/') + name + QStringLiteral("\". Replace it?")))
                << shown.toStdString();
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << "shortened in the middle with an ellipsis";

            // Every line of the text fits into the label, the label into the window, above the
            // check box and the buttons.
            const QRect label = dialog.lblMessage->geometry();
            const QRect needed = dialog.lblMessage->fontMetrics().boundingRect(QRect(0, 0, label.width(), 100000),
                                                                               Qt::TextWordWrap, shown);
            EXPECT_LE(needed.width(), label.width());
            EXPECT_LE(needed.height(), label.height());
            EXPECT_GE(label.left(), 0);
            EXPECT_LE(label.right(), dialog.width());
            EXPECT_LT(label.bottom(), dialog.chkSame->y());
            EXPECT_LT(dialog.chkSame->geometry().bottom(), dialog.cmdOverwrite[0]->y());
            for (const QPushButton* button : dialog.cmdOverwrite)
                EXPECT_LE(button->geometry().bottom(), dialog.height());

            EXPECT_EQ(dialog.lblMessage->toolTip(), path);

            // The details hold the whole path.
            ASSERT_NE(dialog.cmdDetails, nullptr);
            ASSERT_NE(dialog.txtDetails, nullptr);
            EXPECT_LE(dialog.cmdDetails->geometry().right(), dialog.width());
            EXPECT_FALSE(dialog.txtDetails->isVisible());
            const int height = dialog.height();
            QTest::mouseClick(dialog.cmdDetails, Qt::LeftButton);
            EXPECT_TRUE(dialog.txtDetails->isVisible());
            EXPECT_EQ(dialog.txtDetails->toPlainText(), path);
            EXPECT_LE(dialog.txtDetails->geometry().bottom(), dialog.height());
            EXPECT_GT(dialog.height(), height);
            EXPECT_LE(dialog.width(), available.width() * 2 / 3);
            QTest::mouseClick(dialog.cmdDetails, Qt::LeftButton);
            EXPECT_FALSE(dialog.txtDetails->isVisible());
            EXPECT_EQ(dialog.height(), height);
        });
    }
}

TEST(OverwriteDialog, APathThatFitsIsShownWholeOnOneLine)
{
    QWidget owner;
    owner.show();
    const QString path = QStringLiteral("/home/alice/Music/ABBA/Arrival/02 Dancing Queen.mp3");
    askAndLook(owner, path, [&](OverwriteDialog& dialog) {
        EXPECT_EQ(dialog.lblMessage->text(), overwriteQuestionText(path));
        EXPECT_FALSE(dialog.lblMessage->wordWrap());
        EXPECT_EQ(dialog.cmdDetails, nullptr) << "nothing more to show";
        EXPECT_TRUE(dialog.lblMessage->toolTip().isEmpty());
    });
}

}  // namespace
}  // namespace quillet
