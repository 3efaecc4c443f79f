// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The real main window refuses to copy onto the iPod it has loaded, whichever way the
// destination box names it.

#include "window_fixture.h"

#include "copy/copy_run.h"
#include "support/qt_printers.h"

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace quillet::test {
namespace {

QStringList entriesUnder(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

TEST_F(WindowTest, RefusesADestinationOnTheLoadedIPod)
{
    plugSmallIPod();
    Form1& w = start();
    clickCheck(w.lstArtists, 1);  // Alpha Band
    const QStringList before = entriesUnder(ipodRoot());
    // A link beside the destination that leads into the iPod: the real path is what counts.
    const QString link = destination() + QStringLiteral("/into-ipod");
    ASSERT_TRUE(QFile::link(ipodRoot() + QStringLiteral("/iPod_Control"), link));

    for (const QString& text : {ipodRoot(), ipodRoot() + QStringLiteral("/Copies"), link + QStringLiteral("/new")}) {
        SCOPED_TRACE(text.toStdString());
        prompter.shown.clear();
        w.txtDestination->setText(text);
        QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
        ASSERT_EQ(prompter.texts(), QStringList{"Please choose a destination outside the iPod."});
        EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Quillet"));
        EXPECT_FALSE(w.copyRun().Copying);
        EXPECT_EQ(w.txtDestination->selectedText(), text);  // ready to be typed over
        EXPECT_EQ(entriesUnder(ipodRoot()), before);
    }
}

}  // namespace
}  // namespace quillet::test
