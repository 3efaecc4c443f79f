// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The real main window resized, maximised, minimised and dragged: the controls stay anchored, the
// splitters move and come back after a restart, bad stored geometry never loses the window.

#include "support/qt_printers.h"
#include "ui/form_layout.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>

namespace quillet::test {
namespace {

int rightOf(const QWidget* w)
{
    return w->x() + w->width();
}
int bottomOf(const QWidget* w)
{
    return w->y() + w->height();
}

/// Where the anchored controls sit, measured from the edge each one keeps its distance to.
struct Anchors {
    int tabFromRight, tabFromBottom;
    int songsFromRight, listsFromBottom, listsTop;
    int searchFromRight, searchButtonFromRight, copyFromRight, copyFromBottom;
    int destinationFromRight, framesFromBottom;
    int statusFromBottom, fullNameFromRight, progressFromBottom, progressFromRight, dividerFromBottom;

    bool operator==(const Anchors&) const = default;
};

/// `laidOutWidth`: the width the window was laid out for, when it differs from its actual width
/// (a maximised window on a screen narrower than the window's minimum).
Anchors anchorsOf(const Form1& w, int laidOutWidth = 0)
{
    const int width = laidOutWidth > 0 ? laidOutWidth : w.width();
    const int height = w.height();
    return {width - rightOf(w.tbsFilter),
            height - bottomOf(w.tbsFilter),
            width - rightOf(w.lstSongs),
            height - bottomOf(w.lstArtists),
            w.lstArtists->y(),
            width - rightOf(w.txtSearch),
            width - rightOf(w.cmdSearch),
            width - rightOf(w.cmdCopy),
            height - w.cmdCopy->y(),
            width - rightOf(w.frmDestination),
            height - w.frmDP->y(),
            height - w.lblMessage->y(),
            width - rightOf(w.lblFullName),
            height - bottomOf(w.prgCopy),
            width - rightOf(w.prgCopy),
            height - bottomOf(w.Divider)};
}

/// The lists tile the row: artists, handle, albums, handle, songs, all equally tall, none under
/// the minimum width.
void expectTiled(const Form1& w)
{
    EXPECT_EQ(w.Handle[0]->geometry(),
              QRect(rightOf(w.lstArtists), w.lstArtists->y(), layout::kHandleWidth, w.lstArtists->height()));
    EXPECT_EQ(w.lstAlbums->x(), rightOf(w.Handle[0]));
    EXPECT_EQ(w.Handle[1]->geometry(),
              QRect(rightOf(w.lstAlbums), w.lstAlbums->y(), layout::kHandleWidth, w.lstAlbums->height()));
    EXPECT_EQ(w.lstSongs->x(), rightOf(w.Handle[1]));
    for (const QAbstractItemView* list :
         std::initializer_list<const QAbstractItemView*>{w.lstArtists, w.lstAlbums, w.lstSongs}) {
        EXPECT_GE(list->width(), layout::kMinListWidth) << list->objectName().toStdString();
        EXPECT_EQ(list->height(), w.lstArtists->height());
    }
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void resizeWindow(Form1& w, QSize size)
{
    w.resize(size);
    settle();
}

/// A user's drag of Handle(index) by `dx` pixels, pressing one pixel inside the handle.
void drag(Form1& w, int index, int dx)
{
    QWidget* handle = w.Handle[static_cast<std::size_t>(index)];
    const QPoint grip(1, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(dx, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(dx, 0));
    settle();
}

QRect primaryScreen()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

using FormLayoutWindowTest = WindowTest;

TEST_F(FormLayoutWindowTest, ResizingKeepsEveryControlAnchored)
{
    Form1& w = start();
    settle();
    const QSize design = w.size();
    const Anchors atDesign = anchorsOf(w);
    expectTiled(w);
    const int listsWidth = w.lstArtists->width() + w.lstAlbums->width() + w.lstSongs->width();
    const double artistsShare = double(w.lstArtists->width()) / listsWidth;

    for (const QSize size : {QSize(1100, 750), QSize(design.width() + 1, design.height() + 300), QSize(1500, 600)}) {
        SCOPED_TRACE(size.width() * 10000 + size.height());
        resizeWindow(w, size);
        ASSERT_EQ(w.size(), size);
        EXPECT_EQ(anchorsOf(w), atDesign);
        expectTiled(w);
        const int total = w.lstArtists->width() + w.lstAlbums->width() + w.lstSongs->width();
        EXPECT_EQ(total, listsWidth + size.width() - design.width());
        EXPECT_NEAR(double(w.lstArtists->width()) / total, artistsShare, 0.002);
        EXPECT_EQ(w.lblFullName->width(), w.width() - w.lblFullName->x());
    }

    // Never smaller than the design width, never lists under 19 px.
    resizeWindow(w, QSize(300, 100));
    EXPECT_EQ(w.width(), design.width());
    EXPECT_EQ(w.lstArtists->height(), layout::kMinListHeight);
    EXPECT_EQ(anchorsOf(w), atDesign);
    expectTiled(w);
}

// The divider line runs down to the window's bottom edge, through the progress bar's strip: the
// bar is drawn over it and stays whole, at any size.
TEST_F(FormLayoutWindowTest, TheProgressBarCoversTheDivider)
{
    Form1& w = start();
    settle();
    for (const QSize size : {w.size(), QSize(1300, 700)}) {
        SCOPED_TRACE(size.width());
        resizeWindow(w, size);
        const QRect crossing = w.Divider->geometry() & w.prgCopy->geometry();
        ASSERT_FALSE(crossing.isEmpty());
        EXPECT_EQ(w.childAt(crossing.center()), w.prgCopy);
    }
}

// On a screen 800 px wide (the window's design width plus its frame is wider) the maximised
// window is laid out for its minimum width and clipped; restoring it must still bring back its
// normal size. The test program's second screen is that small.
TEST_F(FormLayoutWindowTest, MaximisingFillsTheScreenAndRestoringComesBack)
{
    Form1& w = start();
    QScreen* small = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().width() == 800)
            small = s;
    ASSERT_TRUE(small);
    w.setScreen(small);
    w.move(small->availableGeometry().topLeft());
    resizeWindow(w, QSize(800, 600));
    ASSERT_EQ(w.screen(), small);
    const Anchors before = anchorsOf(w);

    w.showMaximized();
    settle();
    ASSERT_TRUE(w.isMaximized());
    EXPECT_TRUE(w.Maximized());
    EXPECT_EQ(w.frameGeometry().height(), small->availableGeometry().height());
    EXPECT_GT(w.height(), 600);
    EXPECT_EQ(anchorsOf(w, std::max(w.width(), w.minimumWidth())), before);
    expectTiled(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillet"));

    w.showNormal();
    settle();
    EXPECT_FALSE(w.Maximized());
    EXPECT_EQ(w.size(), QSize(800, 600));
    EXPECT_EQ(anchorsOf(w), before);
    expectTiled(w);
}

TEST_F(FormLayoutWindowTest, DraggingAHandleMovesOneBoundary)
{
    Form1& w = start();
    resizeWindow(w, QSize(1000, 700));
    const QColor button = w.Handle[1]->palette().color(QPalette::Button);
    const QColor shadow = w.Handle[1]->palette().color(QPalette::Shadow);
    ASSERT_NE(button, shadow);
    EXPECT_EQ(w.Handle[1]->palette().color(QPalette::Window), button);

    // Handle(1) left by 60: the albums end at the pointer, the songs keep their right edge.
    const int songsRight = rightOf(w.lstSongs);
    const int artistsWidth = w.lstArtists->width();
    const int pointer = w.Handle[1]->x() + 1 - 60;
    QTest::mousePress(w.Handle[1], Qt::LeftButton, {}, QPoint(1, 10));
    EXPECT_EQ(w.Handle[1]->palette().color(QPalette::Window), shadow);
    QTest::mouseMove(w.Handle[1], QPoint(1 - 60, 10));
    QTest::mouseRelease(w.Handle[1], Qt::LeftButton, {}, QPoint(1 - 60, 10));
    EXPECT_EQ(w.Handle[1]->palette().color(QPalette::Window), button);
    EXPECT_EQ(rightOf(w.lstAlbums), pointer);
    EXPECT_EQ(rightOf(w.lstSongs), songsRight);
    EXPECT_EQ(w.lstArtists->width(), artistsWidth);
    expectTiled(w);

    // Handle(0) far right: the albums shrink to the minimum, the songs do not move.
    const QRect songs = w.lstSongs->geometry();
    drag(w, 0, 5000);
    EXPECT_EQ(w.lstAlbums->width(), layout::kMinListWidth);
    EXPECT_EQ(w.lstSongs->geometry(), songs);
    expectTiled(w);

    // Handle(1) far right: the songs keep the minimum at the window's right margin.
    drag(w, 1, 5000);
    EXPECT_EQ(w.lstSongs->width(), layout::kMinListWidth);
    EXPECT_EQ(rightOf(w.lstSongs), songsRight);
    expectTiled(w);

    // A move of the mouse without a press moves nothing.
    const QRect albums = w.lstAlbums->geometry();
    QTest::mouseMove(w.Handle[0], QPoint(-200, 10));
    settle();
    EXPECT_EQ(w.lstAlbums->geometry(), albums);
}

// Sizes that fit the test screen (800 x 800 on the offscreen platform): a stored size larger
// than the screen is not used.
const QSize kNormalSize(800, 600);

TEST_F(FormLayoutWindowTest, SplitterPositionsSurviveARestart)
{
    {
        Form1& w = start();
        resizeWindow(w, kNormalSize);
        drag(w, 0, -100);
        drag(w, 1, 120);
    }
    const int handle0 = window->Handle[0]->x();
    const int handle1 = window->Handle[1]->x();
    const QRect placement = window->geometry();
    finish();
    EXPECT_EQ(store().value(QStringLiteral("Handle1")).toString(), QString::number(handle0));
    EXPECT_EQ(store().value(QStringLiteral("Handle2")).toString(), QString::number(handle1));
    EXPECT_EQ(store().value(QStringLiteral("WindowState")).toString(), QStringLiteral("0"));

    Form1& again = start();
    settle();
    EXPECT_EQ(again.geometry(), placement);
    EXPECT_EQ(again.Handle[0]->x(), handle0);
    EXPECT_EQ(again.Handle[1]->x(), handle1);
    expectTiled(again);
    EXPECT_EQ(again.width() - rightOf(again.lstSongs), again.margins().ListsRightMargin);
}

// The test program's screen (1920 x 1080, see ui_test_main.cpp) is much wider than the normal
// window: the handles stored from the maximised layout must come back into the maximised layout,
// not be judged against, or rescaled from, the normal one.
TEST_F(FormLayoutWindowTest, MaximisedSplittersSurviveARestart)
{
    // A normal placement saved first; then a session that ends maximised.
    resizeWindow(start(), kNormalSize);
    finish();
    {
        Form1& w = start();
        w.showMaximized();
        settle();
        ASSERT_TRUE(w.isMaximized());
        drag(w, 1, 150);
        drag(w, 0, 100);
    }
    const int handle0 = window->Handle[0]->x();
    const int handle1 = window->Handle[1]->x();
    finish();
    EXPECT_EQ(store().value(QStringLiteral("WindowState")).toString(), QStringLiteral("1"));

    Form1& again = start();
    settle();
    ASSERT_TRUE(again.isMaximized());
    EXPECT_EQ(again.Handle[0]->x(), handle0);
    EXPECT_EQ(again.Handle[1]->x(), handle1);
    expectTiled(again);

    // The normal placement saved before maximising is the one kept.
    EXPECT_EQ(store().value(QStringLiteral("Width")).toString(), QString::number(kNormalSize.width()));
    EXPECT_EQ(store().value(QStringLiteral("Height")).toString(), QString::number(kNormalSize.height()));
}

TEST_F(FormLayoutWindowTest, BadStoredGeometryOpensTheWindowWhereItCanBeSeen)
{
    // A first run: the design size, centred, the design splitters.
    start();
    settle();
    const QRect firstRun = window->geometry();
    const int handle0 = window->Handle[0]->x();
    const int handle1 = window->Handle[1]->x();
    const Anchors atDesign = anchorsOf(*window);
    finish();
    // Centred, give or take the frame.
    const QRect screen = primaryScreen();
    EXPECT_LE(std::abs(firstRun.center().x() - screen.center().x()), 4);
    EXPECT_LE(std::abs(firstRun.center().y() - screen.center().y()), 4);

    {
        auto s = store();
        s.setValue(QStringLiteral("Width"), QStringLiteral("wide"));
        s.setValue(QStringLiteral("Height"), QStringLiteral("-40"));
        s.setValue(QStringLiteral("Left"), QStringLiteral("-99999"));
        s.setValue(QStringLiteral("Top"), QStringLiteral("1e30"));
        s.setValue(QStringLiteral("Handle1"), QStringLiteral("5000"));
        s.setValue(QStringLiteral("Handle2"), QStringLiteral("-3"));
    }
    Form1& w = start();
    settle();
    EXPECT_EQ(w.geometry(), firstRun);
    EXPECT_EQ(w.Handle[0]->x(), handle0);
    EXPECT_EQ(w.Handle[1]->x(), handle1);
    EXPECT_EQ(anchorsOf(w), atDesign);
    expectTiled(w);
}

TEST_F(FormLayoutWindowTest, MinimisedWindowShowsTheStatusWhileLoading)
{
    Form1& w = start();
    settle();
    w.library().Loading = true;
    w.lblMessage->setText(QStringLiteral("Loading music... 42%"));
    w.showMinimized();
    settle();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Loading music... 42%"));

    w.showNormal();
    settle();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillet"));

    // Idle: minimising leaves the caption alone.
    w.library().Loading = false;
    w.showMinimized();
    settle();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillet"));
    w.showNormal();
    settle();
}

TEST_F(FormLayoutWindowTest, FocusFollowsThePointerFromListToList)
{
    plugSmallIPod();
    Form1& w = start();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.lstArtists->setFocus();
    ASSERT_TRUE(w.lstArtists->hasFocus());

    QTest::mouseMove(w.lstSongs->viewport(), QPoint(20, 10));
    settle();
    EXPECT_TRUE(w.lstSongs->hasFocus());

    w.tbsFilter->setFocus();
    QTest::mouseMove(w.lstAlbums->viewport(), QPoint(20, 10));
    settle();
    EXPECT_TRUE(w.lstAlbums->hasFocus());

    // A text box keeps its focus.
    w.txtSearch->setFocus();
    QTest::mouseMove(w.lstArtists->viewport(), QPoint(20, 10));
    settle();
    EXPECT_TRUE(w.txtSearch->hasFocus());
}

// A list takes the focus when the user scrolls it, not when a refill scrolls it back to the
// top: typing in the search box refills the lists at every keystroke, and a song list the user
// had scrolled must not take the next keystrokes away from the box.
TEST_F(FormLayoutWindowTest, TypingInTheSearchBoxKeepsTheFocusWhenAScrolledListIsRefilled)
{
    plugSmallIPod();
    Form1& w = start();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    resizeWindow(w, QSize(800, 100));  // lists of one row: the six song rows scroll
    QScrollBar* bar = w.lstSongs->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);  // the user scrolls the songs down
    settle();
    EXPECT_TRUE(w.lstSongs->hasFocus());

    w.txtSearch->setFocus();
    QTest::keyClicks(w.txtSearch, QStringLiteral("o"));
    settle();
    EXPECT_TRUE(w.txtSearch->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("n"));
    settle();
    EXPECT_EQ(w.txtSearch->text().toStdString(), "on");
}

// The full-name label is fitted again from the whole name whenever its width changes: widened,
// it shows the whole name; narrowed, the name shortened with "..." and whole in the tool-tip.
TEST_F(FormLayoutWindowTest, WideningTheWindowShowsTheWholeFullNameAgain)
{
    const QString title = QStringLiteral("A Song Title Much Too Long For The Full-Name Label At The Design Width");
    ITunesTrack track;
    track.title = title;
    track.artist = QStringLiteral("Simon & Garfunkel");
    track.album = QStringLiteral("Bookends");
    track.trackNumber = 1;
    track.location = musicLocation(1, QStringLiteral("LONG.mp3"));
    track.kind = QStringLiteral("MPEG audio file");
    track.media = QByteArray("media");
    ASSERT_TRUE(writeIPodFolder(ipodRoot(), {track}));
    volumes.add(ipodRoot(), QStringLiteral("LONG IPOD"));

    Form1& w = start();
    settle();
    clickRow(w.lstArtists, 1);
    clickRow(w.lstAlbums, 1);
    clickRow(w.lstSongs, 1);
    const QString whole = QStringLiteral("Simon & Garfunkel / Bookends / ") + title;
    ASSERT_EQ(w.lblFullName->toolTip(), whole);
    ASSERT_TRUE(w.lblFullName->text().endsWith(QStringLiteral("...")));

    resizeWindow(w, QSize(2000, 600));
    EXPECT_EQ(w.lblFullName->text().toStdString(), whole.toStdString());
    EXPECT_EQ(w.lblFullName->toolTip().toStdString(), "");

    resizeWindow(w, QSize(800, 600));
    EXPECT_TRUE(w.lblFullName->text().endsWith(QStringLiteral("...")));
    EXPECT_EQ(w.lblFullName->toolTip().toStdString(), whole.toStdString());
}

}  // namespace
}  // namespace quillet::test
