// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/form_layout.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Readable failures for the Qt value types (found by argument-dependent lookup).
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
static void PrintTo(const QSize& s, std::ostream* os)
{
    *os << "QSize(" << s.width() << ", " << s.height() << ")";
}
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quillet::layout {

// Field by field, so a failing comparison names the control that moved.
static void PrintTo(const FormGeometry& g, std::ostream* os)
{
    const auto rect = [os](const char* name, const QRect& r) {
        *os << "\n  " << name << " ";
        ::PrintTo(r, os);
    };
    *os << "outer ";
    ::PrintTo(g.outer, os);
    *os << " client ";
    ::PrintTo(g.client, os);
    rect("tbsFilter", g.tbsFilter);
    rect("lstArtists", g.lstArtists);
    rect("lstAlbums", g.lstAlbums);
    rect("lstSongs", g.lstSongs);
    rect("Handle(0)", g.Handle[0]);
    rect("Handle(1)", g.Handle[1]);
    rect("txtSearch", g.txtSearch);
    rect("lblSearch", g.lblSearch);
    rect("cmdClear", g.cmdClear);
    rect("cmdSearch", g.cmdSearch);
    rect("cmdCopy", g.cmdCopy);
    rect("frmDP", g.frmDP);
    rect("frmTN", g.frmTN);
    rect("frmDestination", g.frmDestination);
    rect("pctDestination", g.pctDestination);
    rect("txtDestination", g.txtDestination);
    rect("cmdBrowse", g.cmdBrowse);
    rect("prgCopy", g.prgCopy);
    rect("lblMessage", g.lblMessage);
    rect("lblFullName", g.lblFullName);
    *os << "\n  Divider " << g.Divider.x1() << "," << g.Divider.y1() << " - " << g.Divider.x2() << ","
        << g.Divider.y2();
}

namespace {

int rightOf(const QRect& r)
{
    return r.x() + r.width();
}
int bottomOf(const QRect& r)
{
    return r.y() + r.height();
}

// A design layout of 800 x 600: the tab strip over the lists, the search box with Clear and
// Search under it above the tab strip at the right, the three frames and the Copy button under
// the lists, the status line and the full-name label at the bottom with the progress bar on the
// bottom edge.
FormGeometry design()
{
    FormGeometry g;
    g.outer = g.client = QSize(800, 600);
    g.tbsFilter = QRect(8, 40, 784, 420);
    g.lstArtists = QRect(16, 70, 250, 380);
    g.lstAlbums = QRect(269, 70, 250, 380);
    g.lstSongs = QRect(522, 70, 262, 380);
    g.Handle = {QRect(266, 70, 3, 380), QRect(519, 70, 3, 380)};
    g.txtSearch = QRect(612, 4, 180, 16);
    g.lblSearch = QRect(557, 4, 55, 16);
    g.cmdClear = QRect(612, 22, 60, 16);
    g.cmdSearch = QRect(742, 22, 50, 16);
    g.frmDP = QRect(8, 460, 150, 80);
    g.frmTN = QRect(166, 460, 160, 80);
    g.frmDestination = QRect(334, 460, 300, 50);
    g.pctDestination = QRect(8, 18, 284, 26);
    g.txtDestination = QRect(0, 0, 258, 26);
    g.cmdBrowse = QRect(258, 0, 26, 26);
    g.cmdCopy = QRect(642, 470, 150, 40);
    g.prgCopy = QRect(0, 584, 800, 16);
    g.lblMessage = QRect(8, 560, 400, 20);
    g.lblFullName = QRect(420, 560, 380, 20);
    g.Divider = QLine(413, 560, 413, 600);
    return g;
}

ResizeResult resizeTo(const FormGeometry& g, const Margins& m, QSize size, WindowState state = WindowState::Normal,
                      const ListWidths& previous = {})
{
    FormGeometry asked = g;
    asked.outer = asked.client = size;
    ResizeInput in;
    in.state = state;
    return resize(asked, m, in, previous);
}

TEST(FormLayoutMargins, AreCapturedFromTheDesignLayout)
{
    const Margins m = captureMargins(design());
    Margins expected;
    expected.TabRight = 792;
    expected.TabRightMargin = 8;
    expected.StatusBottom = 40;
    expected.FramesGap = 10;
    expected.TabBottomMargin = 140;
    expected.ListsRightMargin = 16;
    expected.CopyGap = 20;
    expected.ListsBottomMargin = 150;
    expected.DestRightMargin = 166;
    expected.DestInnerMargin = 8;
    EXPECT_EQ(m, expected);
    EXPECT_EQ(minimumWindowSize(design(), m), QSize(800, 70 + 150 + 19));
}

TEST(FormLayoutResize, AtTheDesignSizeChangesNothing)
{
    const FormGeometry d = design();
    const ResizeResult r = resizeTo(d, captureMargins(d), d.outer);
    ASSERT_TRUE(r.laidOut);
    EXPECT_EQ(r.geometry, d);
    EXPECT_FALSE(r.springBackTo);
    EXPECT_TRUE(r.runDestinationToolTip);
    EXPECT_TRUE(r.refitFullName);
}

// Every control keeps its distance from the edge it is anchored to, whatever the size.
TEST(FormLayoutResize, KeepsEveryControlAnchored)
{
    const FormGeometry d = design();
    const Margins m = captureMargins(d);
    for (const QSize size :
         {QSize(800, 600), QSize(1024, 768), QSize(1920, 1040), QSize(801, 239), QSize(3000, 2000)}) {
        SCOPED_TRACE(testing::PrintToString(size));
        const ResizeResult r = resizeTo(d, m, size);
        const FormGeometry& g = r.geometry;
        const int w = size.width();
        const int h = size.height();
        EXPECT_EQ(rightOf(g.tbsFilter), w - 8);
        EXPECT_EQ(bottomOf(g.tbsFilter), h - 140);
        EXPECT_EQ(g.lstArtists.x(), 16);
        EXPECT_EQ(g.lstAlbums.x(), rightOf(g.lstArtists) + 3);
        EXPECT_EQ(g.lstSongs.x(), rightOf(g.lstAlbums) + 3);
        EXPECT_EQ(rightOf(g.lstSongs), w - 16);
        for (const QRect& list : {g.lstArtists, g.lstAlbums, g.lstSongs, g.Handle[0], g.Handle[1]}) {
            EXPECT_EQ(list.y(), 70);
            EXPECT_EQ(bottomOf(list), h - 150);
        }
        EXPECT_EQ(g.Handle[0], QRect(rightOf(g.lstArtists), 70, 3, h - 220));
        EXPECT_EQ(g.Handle[1], QRect(rightOf(g.lstAlbums), 70, 3, h - 220));
        EXPECT_EQ(g.txtSearch, QRect(w - 8 - 180, 4, 180, 16));
        EXPECT_EQ(rightOf(g.lblSearch), g.txtSearch.x());
        EXPECT_EQ(g.cmdClear.x(), g.txtSearch.x());
        EXPECT_EQ(rightOf(g.cmdSearch), w - 8);
        EXPECT_EQ(g.cmdCopy, QRect(w - 8 - 150, h - 150 + 20, 150, 40));
        EXPECT_EQ(g.frmDP, QRect(8, h - 140, 150, 80));
        EXPECT_EQ(g.frmTN, QRect(166, h - 140, 160, 80));
        EXPECT_EQ(g.frmDestination, QRect(334, h - 140, w - 166 - 334, 50));
        EXPECT_EQ(g.pctDestination, QRect(8, 18, g.frmDestination.width() - 16, 26));
        EXPECT_EQ(g.cmdBrowse, QRect(g.pctDestination.width() - 26, 0, 26, 26));
        EXPECT_EQ(g.txtDestination, QRect(0, 0, g.cmdBrowse.x(), 26));
        EXPECT_EQ(g.prgCopy, QRect(0, h - 16, w, 16));
        EXPECT_EQ(g.lblMessage, QRect(8, h - 40, 400, 20));
        EXPECT_EQ(g.lblFullName, QRect(420, h - 40, w - 420, 20));
        EXPECT_EQ(g.Divider, QLine(413, h - 40, 413, h));
    }
}

TEST(FormLayoutResize, MaximisedWindowIsLaidOutAndRemembered)
{
    const FormGeometry d = design();
    const ResizeResult max = resizeTo(d, captureMargins(d), QSize(1920, 1040), WindowState::Maximised);
    EXPECT_TRUE(max.laidOut);
    EXPECT_EQ(max.maximized, true);
    EXPECT_EQ(max.caption, kCaption);
    EXPECT_EQ(rightOf(max.geometry.lstSongs), 1920 - 16);

    const ResizeResult normal = resizeTo(d, captureMargins(d), QSize(900, 700));
    EXPECT_EQ(normal.maximized, false);
    EXPECT_EQ(normal.caption, kCaption);
}

TEST(FormLayoutResize, TooSmallWindowSpringsBack)
{
    const FormGeometry d = design();
    const Margins m = captureMargins(d);
    struct Case {
        QSize asked;
        std::optional<QSize> springBack;
    };
    const std::vector<Case> cases{
        {{799, 600}, QSize(800, 600)},                                 // narrower than the design width
        {{300, 700}, QSize(800, 700)}, {{900, 238}, QSize(900, 239)},  // lists would be 18 px tall
        {{900, 100}, QSize(900, 239)}, {{10, 10}, QSize(800, 239)},
        {{800, 239}, std::nullopt},  // exactly the minimum: lists of 19 px
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.asked));
        const ResizeResult r = resizeTo(d, m, c.asked);
        EXPECT_EQ(r.springBackTo, c.springBack);
        const QSize laidOutFor = c.springBack.value_or(c.asked);
        EXPECT_EQ(r.geometry.outer, laidOutFor);
        EXPECT_EQ(r.geometry.client, laidOutFor);
        EXPECT_EQ(r.geometry, resizeTo(d, m, laidOutFor).geometry);
        EXPECT_GE(r.geometry.lstArtists.height(), kMinListHeight);
    }
}

TEST(FormLayoutResize, MaximisedWindowOnATinyScreenIsLaidOutForTheMinimumWithoutResizing)
{
    const FormGeometry d = design();
    const Margins m = captureMargins(d);
    const ResizeResult r = resizeTo(d, m, QSize(796, 500), WindowState::Maximised);
    EXPECT_FALSE(r.springBackTo);
    EXPECT_EQ(r.maximized, true);
    EXPECT_EQ(r.geometry, resizeTo(d, m, QSize(800, 500)).geometry);
}

TEST(FormLayoutResize, ListsGrowInProportion)
{
    const FormGeometry d = design();
    Margins m = captureMargins(d);
    FormGeometry g = d;
    g.lstArtists.setWidth(100);
    g.lstAlbums = QRect(119, 70, 200, 380);
    g.lstSongs = QRect(322, 70, 300, 380);
    // Available width 1200, twice the 600 of the lists now.
    const ResizeResult r = resizeTo(g, m, QSize(1200 + 16 + 16 + 6, 600));
    EXPECT_EQ(r.geometry.lstArtists, QRect(16, 70, 200, 380));
    EXPECT_EQ(r.geometry.lstAlbums, QRect(219, 70, 400, 380));
    EXPECT_EQ(r.geometry.lstSongs, QRect(622, 70, 600, 380));
    EXPECT_EQ(r.geometry.Handle[0].x(), 216);
    EXPECT_EQ(r.geometry.Handle[1].x(), 619);
}

// Lists laid out tiled from x = 16 with the given widths, in a window whose minimum width is
// small enough for the narrow cases.
FormGeometry listsOf(int a, int b, int s)
{
    FormGeometry g;
    g.lstArtists = QRect(16, 70, a, 380);
    g.lstAlbums = QRect(16 + a + 3, 70, b, 380);
    g.lstSongs = QRect(16 + a + b + 6, 70, s, 380);
    g = placeHandles(g);
    g.outer = g.client = QSize(rightOf(g.lstSongs) + 16, 600);
    return g;
}

Margins smallWindowMargins()
{
    Margins m;
    m.TabRight = 50;
    m.TabRightMargin = 8;
    m.ListsRightMargin = 16;
    m.ListsBottomMargin = 150;
    return m;
}

TEST(FormLayoutResize, NarrowListsAreRaisedToTheMinimumAndOthersGiveBack)
{
    struct Case {
        const char* what;
        std::array<int, 3> before;
        int available;  // width for the three lists after the resize
        std::array<int, 3> after;
    };
    const std::vector<Case> cases{
        {"narrower window: songs to 21, the others half each", {100, 100, 10}, 189, {84, 84, 21}},
        {"same width: songs to 21, the others half each", {100, 100, 9}, 209, {94, 94, 21}},
        {"albums to 21, artists and songs half each", {100, 9, 100}, 209, {94, 21, 94}},
        {"artists cannot give half: albums give it all", {25, 100, 9}, 134, {25, 88, 21}},
        {"songs too narrow to give half: albums give it all", {9, 100, 25}, 134, {21, 88, 25}},
        {"artists, then albums raised, both from the songs", {9, 9, 200}, 218, {21, 21, 176}},
        {"nobody can give back", {9, 25, 25}, 59, {21, 25, 25}},
        {"widths in proportion first", {200, 200, 400}, 400, {100, 100, 200}},
    };
    const Margins m = smallWindowMargins();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FormGeometry g = listsOf(c.before[0], c.before[1], c.before[2]);
        const ResizeResult r = resizeTo(g, m, QSize(c.available + 16 + 16 + 6, 600));
        ASSERT_FALSE(r.springBackTo);
        const FormGeometry& n = r.geometry;
        EXPECT_EQ((std::array<int, 3>{n.lstArtists.width(), n.lstAlbums.width(), n.lstSongs.width()}), c.after);
        EXPECT_EQ(n.lstAlbums.x(), rightOf(n.lstArtists) + 3);
        EXPECT_EQ(n.lstSongs.x(), rightOf(n.lstAlbums) + 3);
        EXPECT_EQ(n.Handle[0].x(), rightOf(n.lstArtists));
        EXPECT_EQ(n.Handle[1].x(), rightOf(n.lstAlbums));
    }
}

TEST(FormLayoutResize, ProportionsDoNotDriftOverManyResizes)
{
    const Margins m = smallWindowMargins();
    FormGeometry g = listsOf(101, 257, 313);
    const FormGeometry start = g;

    // Jumps between unrelated sizes, as a window manager reports a fast drag, then back: each
    // resize rounds the widths to pixels, and without the kept widths the rounding errors add
    // up to several pixels.
    ListWidths kept;
    std::uint32_t seed = 42;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int width = start.outer.width() + static_cast<int>(seed >> 8) % 1800;
        const ResizeResult r = resizeTo(g, m, QSize(width, 600), WindowState::Normal, kept);
        g = r.geometry;
        kept = r.listWidths;
    }
    const ResizeResult back = resizeTo(g, m, start.outer, WindowState::Normal, kept);
    EXPECT_EQ(back.geometry.lstArtists, start.lstArtists);
    EXPECT_EQ(back.geometry.lstAlbums, start.lstAlbums);
    EXPECT_EQ(back.geometry.lstSongs, start.lstSongs);
}

TEST(FormLayoutResize, StaleKeptWidthsAreIgnored)
{
    const Margins m = smallWindowMargins();
    const FormGeometry g = listsOf(100, 200, 300);
    // Widths kept from before a drag no longer describe the lists.
    const ListWidths stale{300.4, 200.2, 99.9};
    const ResizeResult r = resizeTo(g, m, QSize(1200 + 38, 600), WindowState::Normal, stale);
    EXPECT_EQ(r.geometry.lstArtists.width(), 200);
    EXPECT_EQ(r.geometry.lstAlbums.width(), 400);
    EXPECT_EQ(r.geometry.lstSongs.width(), 600);
}

TEST(FormLayoutCaption, MinimisedWindowMirrorsTheStatusDuringALoadOrACopy)
{
    struct Case {
        WindowState state;
        bool copying;
        bool loading;
        std::optional<QString> caption;
        bool laidOut;
    };
    const QString status = QStringLiteral("Loading music... 42%");
    const std::vector<Case> cases{
        {WindowState::Minimised, false, true, status, false},
        {WindowState::Minimised, true, false, status, false},
        {WindowState::Minimised, false, false, std::nullopt, false},
        {WindowState::Normal, false, true, kCaption, true},
        {WindowState::Maximised, true, false, kCaption, true},
    };
    const FormGeometry d = design();
    const Margins m = captureMargins(d);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state) * 4 + c.copying * 2 + c.loading);
        EXPECT_EQ(captionFor(c.state, c.copying, c.loading, status), c.caption);
        FormGeometry tiny = d;
        tiny.outer = tiny.client = QSize(160, 24);  // a minimised window's size means nothing
        ResizeInput in{c.state, c.copying, c.loading, status};
        const ResizeResult r = resize(tiny, m, in);
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_EQ(r.laidOut, c.laidOut);
        EXPECT_EQ(r.maximized.has_value(), c.laidOut);
        if (!c.laidOut) {
            EXPECT_EQ(r.geometry, tiny);
            EXPECT_FALSE(r.springBackTo);
            EXPECT_FALSE(r.refitFullName);
        }
    }
}

TEST(FormLayoutFullName, DoubledAmpersandsAreTurnedBackBeforeTheRefit)
{
    EXPECT_EQ(fullNameToRefit(QStringLiteral("Simon && Garfunkel / Bookends / Mrs. Robinson")),
              QStringLiteral("Simon & Garfunkel / Bookends / Mrs. Robinson"));
    EXPECT_EQ(fullNameToRefit(QStringLiteral("R&&&&B")), QStringLiteral("R&&B"));
    EXPECT_EQ(fullNameToRefit(QStringLiteral("Plain...")), QStringLiteral("Plain..."));
}

// The lists of the design: artists 16..266, albums 269..519, songs 522..784.
struct DragCase {
    const char* what;
    int pointerX;                               // inside the handle
    std::optional<std::array<QRect, 3>> lists;  // artists, albums, songs; empty: no change
};

void checkDrag(int index, const std::vector<DragCase>& cases)
{
    const FormGeometry d = design();
    Splitters splitters;
    splitters.press();
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<FormGeometry> r = splitters.move(index, c.pointerX, d);
        ASSERT_EQ(r.has_value(), c.lists.has_value());
        if (!r)
            continue;
        const FormGeometry& g = *r;
        EXPECT_EQ(g.lstArtists, (*c.lists)[0]);
        EXPECT_EQ(g.lstAlbums, (*c.lists)[1]);
        EXPECT_EQ(g.lstSongs, (*c.lists)[2]);
        EXPECT_EQ(g.Handle[0], QRect(rightOf(g.lstArtists), 70, 3, 380));
        EXPECT_EQ(g.Handle[1], QRect(rightOf(g.lstAlbums), 70, 3, 380));
        EXPECT_EQ(g.lstAlbums.x(), rightOf(g.lstArtists) + 3);
        EXPECT_EQ(g.lstSongs.x(), rightOf(g.lstAlbums) + 3);
        for (const QRect& list : {g.lstArtists, g.lstAlbums, g.lstSongs})
            EXPECT_GE(list.width(), kMinListWidth);
        // Nothing but the lists and handles moves.
        FormGeometry rest = g;
        rest.lstArtists = d.lstArtists;
        rest.lstAlbums = d.lstAlbums;
        rest.lstSongs = d.lstSongs;
        rest.Handle = d.Handle;
        EXPECT_EQ(rest, d);
    }
}

TEST(FormLayoutSplitters, Handle1KeepsTheSongsRightEdge)
{
    const QRect artists(16, 70, 250, 380);
    checkDrag(1, {
                     {"inside the gap", 0, std::nullopt},
                     {"right by less than the gap", 3, std::nullopt},
                     {"just past the gap", 4, {{artists, QRect(269, 70, 251, 380), QRect(523, 70, 261, 380)}}},
                     {"to 22 px of songs", 243, {{artists, QRect(269, 70, 490, 380), QRect(762, 70, 22, 380)}}},
                     {"far right: songs 21 px at the margin",
                      244,
                      {{artists, QRect(269, 70, 491, 380), QRect(763, 70, 21, 380)}}},
                     {"far right", 5000, {{artists, QRect(269, 70, 491, 380), QRect(763, 70, 21, 380)}}},
                     {"left", -19, {{artists, QRect(269, 70, 231, 380), QRect(503, 70, 281, 380)}}},
                     {"left to 21 px of albums", -229, {{artists, QRect(269, 70, 21, 380), QRect(293, 70, 491, 380)}}},
                     {"far left: albums 21 px", -5000, {{artists, QRect(269, 70, 21, 380), QRect(293, 70, 491, 380)}}},
                 });
}

TEST(FormLayoutSplitters, Handle0KeepsTheSongsLeftEdge)
{
    const QRect songs(522, 70, 262, 380);
    checkDrag(
        0, {
               {"inside the gap", 1, std::nullopt},
               {"right by less than the gap", 3, std::nullopt},
               {"just past the gap", 4, {{QRect(16, 70, 251, 380), QRect(270, 70, 249, 380), songs}}},
               {"to 21 px of albums", 232, {{QRect(16, 70, 479, 380), QRect(498, 70, 21, 380), songs}}},
               {"one further keeps albums at 21 px", 233, {{QRect(16, 70, 479, 380), QRect(498, 70, 21, 380), songs}}},
               {"far right", 5000, {{QRect(16, 70, 479, 380), QRect(498, 70, 21, 380), songs}}},
               {"left", -50, {{QRect(16, 70, 200, 380), QRect(219, 70, 300, 380), songs}}},
               {"far left: artists 21 px", -5000, {{QRect(16, 70, 21, 380), QRect(40, 70, 479, 380), songs}}},
           });
}

TEST(FormLayoutSplitters, MoveOnlyWhileDraggingAndColoursFollow)
{
    const FormGeometry d = design();
    Splitters splitters;
    EXPECT_FALSE(splitters.Dragging());
    EXPECT_EQ(splitters.colour(), HandleColour::ButtonFace);
    EXPECT_FALSE(splitters.move(0, -50, d));

    EXPECT_EQ(splitters.press(), HandleColour::DarkShadow);
    EXPECT_TRUE(splitters.Dragging());
    EXPECT_TRUE(splitters.move(0, -50, d));
    EXPECT_FALSE(splitters.move(2, -50, d));
    EXPECT_FALSE(splitters.move(-1, -50, d));

    EXPECT_EQ(splitters.release(), HandleColour::ButtonFace);
    EXPECT_FALSE(splitters.Dragging());
    EXPECT_FALSE(splitters.move(1, -50, d));
}

TEST(FormLayoutSplitters, AResizeAfterADragKeepsTheNewProportions)
{
    const FormGeometry d = design();
    const Margins m = captureMargins(d);
    Splitters splitters;
    splitters.press();
    const FormGeometry dragged = *splitters.move(1, 5000, d);  // songs at 21 px
    const ResizeResult r =
        resizeTo(dragged, m, QSize(1600, 600), WindowState::Normal, resizeTo(d, m, d.outer).listWidths);
    EXPECT_EQ(rightOf(r.geometry.lstSongs), 1600 - 16);
    EXPECT_EQ(r.geometry.lstArtists.width(), 250 * 1562 / 762);
    EXPECT_NEAR(r.geometry.lstSongs.width(), 21 * 1562 / 762, 1);
}

TEST(FormLayoutStartup, HandlesArePlacedAndListsLaidOutBetweenThem)
{
    const FormGeometry d = design();
    const Margins m = captureMargins(d);
    FormGeometry g = d;
    g.Handle = {};
    g = placeHandles(g);
    EXPECT_EQ(g.Handle, d.Handle);

    struct Case {
        const char* what;
        QString handle1, handle2;
        int left0, left1;
    };
    const std::vector<Case> cases{
        {"missing: the design positions", {}, {}, 266, 519},
        {"stored", "200", "500", 200, 500},
        {"stored with decimals", "199.6", "500.2", 200, 500},
        {"not a number", "wide", "500", 266, 500},
        {"negative", "-5", "500", 266, 500},
        {"artists narrower than 21 px", "36", "500", 266, 500},
        {"songs narrower than 21 px", "200", "770", 200, 519},
        {"handle 0 right of handle 1", "600", "{}", 266, 519},
        {"both off the window", "5000", "9000", 266, 519},
        {"infinite", "inf", "nan", 266, 519},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FormGeometry r = restoreSplitters(g, m, c.handle1, c.handle2);
        EXPECT_EQ(r.Handle[0].x(), c.left0);
        EXPECT_EQ(r.Handle[1].x(), c.left1);
        EXPECT_EQ(r.lstArtists, QRect(16, 70, c.left0 - 16, 380));
        EXPECT_EQ(r.lstAlbums, QRect(c.left0 + 3, 70, c.left1 - c.left0 - 3, 380));
        EXPECT_EQ(r.lstSongs, QRect(c.left1 + 3, 70, 800 - 16 - c.left1 - 3, 380));
    }
}

StoredPlacement stored(const QString& width = {}, const QString& height = {}, const QString& left = {},
                       const QString& top = {}, const QString& state = {})
{
    StoredPlacement s;
    s.Width = width;
    s.Height = height;
    s.Left = left;
    s.Top = top;
    s.WindowState = state;
    return s;
}

TEST(FormLayoutStartup, StoredPlacementIsCheckedAgainstTheScreens)
{
    const QSize designSize(800, 600);
    const QRect primary(0, 0, 1920, 1080);
    const QRect rightScreen(1920, 0, 1280, 1024);
    struct Case {
        const char* what;
        StoredPlacement stored;
        QList<QRect> screens;
        QRect geometry;
        bool maximised;
    };
    const QRect centredDesign(560, 240, 800, 600);
    const QList<QRect> one{primary};
    const QList<QRect> two{primary, rightScreen};
    // clang-format off
    const std::vector<Case> cases{
        {"first run: design size, centred", stored(), one, centredDesign, false},
        {"stored", stored("1000", "700", "100", "50", "0"), one, {100, 50, 1000, 700}, false},
        {"stored maximised", stored("1000", "700", "100", "50", "1"), one, {100, 50, 1000, 700}, true},
        {"window state other than 1", stored({}, {}, {}, {}, "yes"), one, centredDesign, false},
        {"left not a number: centred", stored("800", "600", "abc", "50"), one, {560, 50, 800, 600}, false},
        {"left beyond the screen", stored("800", "600", "5000", "50"), one, {560, 50, 800, 600}, false},
        {"negative left is kept", stored("800", "600", "-100", "50"), one, {-100, 50, 800, 600}, false},
        {"left off every screen", stored("800", "600", "-5000", "50"), one, centredDesign, false},
        {"top beyond the screen", stored("800", "600", "100", "2000"), one, {100, 240, 800, 600}, false},
        {"top above the screen", stored("800", "600", "100", "-500"), one, centredDesign, false},
        {"on the right-hand screen", stored("800", "600", "2000", "100"), two, {2000, 100, 800, 600}, false},
        {"right-hand screen gone", stored("800", "600", "2000", "100"), one, {560, 100, 800, 600}, false},
        {"negative size", stored("-800", "-600"), one, centredDesign, false},
        {"size larger than the screen", stored("99999", "5000"), one, centredDesign, false},
        {"size not a number", stored("wide", "nan"), one, centredDesign, false},
        {"below the minimum", stored("300", "100", "10", "10"), one, {10, 10, 800, 600}, false},
        {"decimals", stored("1000.4", "700.6", "100.5", "49.5"), one, {101, 50, 1000, 701}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Placement p = resolvePlacement(c.stored, designSize, designSize, primary, c.screens);
        EXPECT_EQ(p.geometry, c.geometry);
        EXPECT_EQ(p.maximised, c.maximised);
    }
}

TEST(FormLayoutFocus, ListUnderThePointerTakesTheFocusFromAnotherList)
{
    using F = FocusOwner;
    struct Case {
        bool active;
        F focused;
        F under;
        bool takes;
    };
    const std::vector<Case> cases{
        {true, F::Artists, F::Albums, true},    {true, F::Albums, F::Songs, true},
        {true, F::TabStrip, F::Artists, true},  {true, F::Songs, F::Songs, false},
        {true, F::Other, F::Albums, false},     // a text box or button keeps its focus
        {false, F::Artists, F::Albums, false},  // another window is active
        {true, F::Artists, F::TabStrip, false}, {true, F::Artists, F::Other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.focused) * 10 + static_cast<int>(c.under));
        EXPECT_EQ(listTakesFocus(c.active, c.focused, c.under), c.takes);
    }
}

}  // namespace
}  // namespace quillet::layout
