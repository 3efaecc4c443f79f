// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/form_layout.h"

#include <algorithm>
#include <cmath>

namespace quillet::layout {

namespace {

int rightOf(const QRect& r)
{
    return r.x() + r.width();
}
int bottomOf(const QRect& r)
{
    return r.y() + r.height();
}

// The two gaps between the three lists, each filled by a handle.
constexpr int kGaps = 2 * kHandleWidth;

// Widths are rounded cumulatively (each list's right edge is rounded, not its width), so the
// rounded widths add up to the rounded total and a list of at least kMinListWidth never rounds
// below it.
std::array<int, 3> roundWidths(const ListWidths& w)
{
    const int a = qRound(w.artists);
    const int ab = qRound(w.artists + w.albums);
    const int abs = qRound(w.artists + w.albums + w.songs);
    return {a, ab - a, abs - ab};
}

bool listsWideEnough(const FormGeometry& g)
{
    return g.lstArtists.width() >= kMinListWidth && g.lstAlbums.width() >= kMinListWidth
           && g.lstSongs.width() >= kMinListWidth;
}

// Raises list `i` of `w` to the minimum width and lets the other two give the shortfall back:
// half each when both keep the minimum, else all from the first (left-to-right) that can, else
// nobody.
void applyMinimum(std::array<double, 3>& w, std::size_t i)
{
    if (w[i] >= kMinListWidth)
        return;
    const double shortfall = kMinListWidth - w[i];
    w[i] = kMinListWidth;
    const std::size_t first = i == 0 ? 1 : 0;
    const std::size_t second = i == 2 ? 1 : 2;
    if (w[first] - shortfall / 2 >= kMinListWidth && w[second] - shortfall / 2 >= kMinListWidth) {
        w[first] -= shortfall / 2;
        w[second] -= shortfall / 2;
    } else if (w[first] - shortfall >= kMinListWidth) {
        w[first] -= shortfall;
    } else if (w[second] - shortfall >= kMinListWidth) {
        w[second] -= shortfall;
    }
}

// Lays the lists and handles out for the available width, in proportion to their current widths
// (or to `previous` when it still describes them exactly).
ListWidths layOutListWidths(FormGeometry& g, const Margins& m, const ListWidths& previous)
{
    const std::array<int, 3> actual{g.lstArtists.width(), g.lstAlbums.width(), g.lstSongs.width()};
    std::array<double, 3> w{double(actual[0]), double(actual[1]), double(actual[2])};
    if (roundWidths(previous) == actual)
        w = {previous.artists, previous.albums, previous.songs};

    const double available = g.outer.width() - m.ListsRightMargin - g.lstArtists.x() - kGaps;
    const double total = w[0] + w[1] + w[2];
    for (double& x : w)
        x = total > 0 ? available / total * x : available / 3;
    for (std::size_t i = 0; i < w.size(); ++i)
        applyMinimum(w, i);

    const ListWidths exact{w[0], w[1], w[2]};
    const std::array<int, 3> px = roundWidths(exact);
    g.lstArtists.setWidth(px[0]);
    g.lstAlbums.moveLeft(rightOf(g.lstArtists) + kHandleWidth);
    g.lstAlbums.setWidth(px[1]);
    g.lstSongs.moveLeft(rightOf(g.lstAlbums) + kHandleWidth);
    g.lstSongs.setWidth(px[2]);
    g.Handle[0].moveLeft(rightOf(g.lstArtists));
    g.Handle[1].moveLeft(rightOf(g.lstAlbums));
    for (QRect& h : g.Handle)
        h.setWidth(kHandleWidth);
    return exact;
}

// Handle(1), between albums and songs: the songs' right edge stays where it is.
bool moveHandle1(FormGeometry& g, int p)
{
    QRect& albums = g.lstAlbums;
    QRect& songs = g.lstSongs;
    const int songsRight = rightOf(songs);
    if (p >= rightOf(albums)) {
        if (p <= songs.x())
            return false;  // still inside the gap
        if (p <= songsRight - (kMinListWidth + 1)) {
            albums.setWidth(p - albums.x() - kHandleWidth);
            songs.setLeft(p);
        } else {
            // Too far right: the songs keep the minimum at the right margin.
            albums.setWidth(songsRight - kMinListWidth - kHandleWidth - albums.x());
            songs.setLeft(songsRight - kMinListWidth);
        }
    } else if (p > albums.x() + kMinListWidth - 1) {
        albums.setWidth(p - albums.x());
        songs.setLeft(p + kHandleWidth);
    } else {
        // Too far left: the albums keep the minimum.
        albums.setWidth(kMinListWidth);
        songs.setLeft(albums.x() + kMinListWidth + kHandleWidth);
    }
    g.Handle[1].moveLeft(rightOf(albums));
    return true;
}

// Handle(0), between artists and albums: the songs' left edge stays where it is.
bool moveHandle0(FormGeometry& g, int p)
{
    QRect& artists = g.lstArtists;
    QRect& albums = g.lstAlbums;
    const int songsLeft = g.lstSongs.x();
    if (p >= rightOf(artists)) {
        if (p <= albums.x())
            return false;  // still inside the gap
        // At least kMinListWidth of albums stays: albums' right edge - p is their new width.
        if (p <= rightOf(albums) - kMinListWidth) {
            artists.setWidth(p - artists.x() - kHandleWidth);
            albums.moveLeft(p);
            albums.setWidth(songsLeft - p - kHandleWidth);
        } else {
            artists.setWidth(songsLeft - artists.x() - kMinListWidth - 2 * kHandleWidth);
            albums.moveLeft(songsLeft - kMinListWidth - kHandleWidth);
            albums.setWidth(kMinListWidth);
        }
    } else if (p > artists.x() + kMinListWidth - 1) {
        artists.setWidth(p - artists.x());
        albums.moveLeft(p + kHandleWidth);
        albums.setWidth(songsLeft - p - kGaps);
    } else {
        artists.setWidth(kMinListWidth);
        albums.moveLeft(artists.x() + kMinListWidth + kHandleWidth);
        albums.setWidth(songsLeft - (artists.x() + kMinListWidth) - kGaps);
    }
    g.Handle[0].moveLeft(rightOf(artists));
    return true;
}

// Whether the window shows a part of its top on `screen` wide and tall enough to grab it.
bool grabbableOn(const QRect& window, const QRect& screen)
{
    const int stripHeight = std::min(window.height(), 24);
    const QRect strip(window.x(), window.y(), window.width(), stripHeight);
    const QRect visible = strip.intersected(screen);
    return visible.width() >= std::min(window.width(), 48) && visible.height() >= stripHeight;
}

int centred(int screenStart, int screenLength, int length)
{
    return screenStart + screenLength / 2 - length / 2;
}

}  // namespace

Margins captureMargins(const FormGeometry& d)
{
    Margins m;
    const int listsBottom = bottomOf(d.lstArtists);
    m.TabRight = rightOf(d.tbsFilter);
    m.TabRightMargin = d.outer.width() - m.TabRight;
    m.StatusBottom = d.outer.height() - d.lblMessage.y();
    m.FramesGap = d.frmDP.y() - listsBottom;
    m.TabBottomMargin = d.outer.height() - bottomOf(d.tbsFilter);
    m.ListsRightMargin = d.outer.width() - rightOf(d.lstSongs);
    m.CopyGap = d.cmdCopy.y() - listsBottom;
    m.ListsBottomMargin = d.outer.height() - listsBottom;
    m.DestRightMargin = d.outer.width() - rightOf(d.frmDestination);
    m.DestInnerMargin = d.frmDestination.width() - rightOf(d.pctDestination);
    return m;
}

QRect ejectBesideChooser(const QRect& chooser, const QRect& lblSearch)
{
    const int left = rightOf(chooser) + kEjectGap;
    const int width = std::max(0, std::min(kEjectWidth, lblSearch.x() - kEjectGap - left));
    return QRect(left, chooser.y(), width, chooser.height());
}

QSize minimumWindowSize(const FormGeometry& g, const Margins& m)
{
    return {m.TabRight + m.TabRightMargin, g.lstArtists.y() + m.ListsBottomMargin + kMinListHeight};
}

FormGeometry placeHandles(const FormGeometry& g)
{
    FormGeometry r = g;
    r.Handle[0] = QRect(rightOf(g.lstArtists), g.lstArtists.y(), kHandleWidth, g.lstArtists.height());
    r.Handle[1] = QRect(rightOf(g.lstAlbums), g.lstAlbums.y(), kHandleWidth, g.lstAlbums.height());
    return r;
}

FormGeometry layOutListsBetweenHandles(const FormGeometry& g, const Margins& m)
{
    FormGeometry r = g;
    r.lstArtists.setWidth(g.Handle[0].x() - g.lstArtists.x());
    r.lstAlbums.moveLeft(rightOf(g.Handle[0]));
    r.lstAlbums.setWidth(g.Handle[1].x() - r.lstAlbums.x());
    r.lstSongs.moveLeft(rightOf(g.Handle[1]));
    r.lstSongs.setWidth(g.outer.width() - r.lstSongs.x() - m.ListsRightMargin);
    return r;
}

FormGeometry restoreSplitters(const FormGeometry& g, const Margins& m, const QString& handle1, const QString& handle2)
{
    const int default0 = g.Handle[0].x();
    const int default1 = g.Handle[1].x();
    const int stored0 = parseStoredNumber(handle1).value_or(default0);
    const int stored1 = parseStoredNumber(handle2).value_or(default1);

    // Keep as much of the stored layout as fits; each handle falls back to its default alone
    // before both do.
    const std::array<std::pair<int, int>, 4> candidates{
        {{stored0, stored1}, {stored0, default1}, {default0, stored1}, {default0, default1}}};
    for (const auto& [left0, left1] : candidates) {
        FormGeometry r = g;
        r.Handle[0].moveLeft(left0);
        r.Handle[1].moveLeft(left1);
        r = layOutListsBetweenHandles(r, m);
        if (listsWideEnough(r))
            return r;
    }
    FormGeometry r = g;
    r.Handle[0].moveLeft(default0);
    r.Handle[1].moveLeft(default1);
    return layOutListsBetweenHandles(r, m);
}

std::optional<QString> captionFor(WindowState state, bool copying, bool loading, const QString& statusText)
{
    if (state == WindowState::Minimised) {
        if (copying || loading)
            return statusText;
        return std::nullopt;
    }
    return kCaption;
}

QString fullNameToRefit(const QString& caption)
{
    QString text = caption;
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

ResizeResult resize(const FormGeometry& current, const Margins& m, const ResizeInput& in, const ListWidths& previous)
{
    ResizeResult result;
    result.caption = captionFor(in.state, in.copying, in.loading, in.statusText);
    result.geometry = current;
    result.listWidths = previous;
    if (in.state == WindowState::Minimised)
        return result;

    result.laidOut = true;
    result.maximized = in.state == WindowState::Maximised;
    FormGeometry& g = result.geometry;

    // Minimum size: never narrower than the design width, never lists under the minimum height.
    const QSize minimum = minimumWindowSize(g, m);
    const QSize asked = g.outer;
    g.outer = g.outer.expandedTo(minimum);
    if (g.outer != asked) {
        g.client += g.outer - asked;
        // A maximised window has the screen's size: resizing it would only take it out of the
        // maximised state. On a screen that small it is laid out for the minimum and clipped.
        if (in.state != WindowState::Maximised)
            result.springBackTo = g.outer;
    }
    const int width = g.outer.width();
    const int height = g.outer.height();

    g.tbsFilter.setWidth(width - g.tbsFilter.x() - m.TabRightMargin);

    result.listWidths = layOutListWidths(g, m, previous);

    const int rightEdge = width - m.TabRightMargin;
    g.txtSearch.moveLeft(rightEdge - g.txtSearch.width());
    g.lblSearch.moveLeft(g.txtSearch.x() - g.lblSearch.width());
    g.cmdClear.moveLeft(g.txtSearch.x());
    g.cmdSearch.moveLeft(rightEdge - g.cmdSearch.width());
    g.cmdCopy.moveLeft(rightEdge - g.cmdCopy.width());

    g.frmDestination.setWidth(width - m.DestRightMargin - g.frmDestination.x());
    g.pctDestination.setWidth(g.frmDestination.width() - g.pctDestination.x() - m.DestInnerMargin);
    g.cmdBrowse.moveLeft(g.pctDestination.width() - g.cmdBrowse.width());
    g.txtDestination.setWidth(g.cmdBrowse.x() - g.txtDestination.x());
    result.runDestinationToolTip = true;

    g.tbsFilter.setHeight(height - m.TabBottomMargin - g.tbsFilter.y());
    const int listsHeight = height - m.ListsBottomMargin - g.lstArtists.y();
    for (QRect* r : {&g.lstArtists, &g.lstAlbums, &g.lstSongs, &g.Handle[0], &g.Handle[1]})
        r->setHeight(listsHeight);

    // The progress bar sits on the bottom edge and spans it, so a maximised window does not
    // show a bar that ends at the design width.
    g.prgCopy.moveTop(g.client.height() - g.prgCopy.height());
    g.prgCopy.setWidth(g.client.width() - g.prgCopy.x());

    const int listsBottom = bottomOf(g.lstArtists);
    g.frmDP.moveTop(listsBottom + m.FramesGap);
    g.frmTN.moveTop(g.frmDP.y());
    g.frmDestination.moveTop(g.frmTN.y());
    g.cmdCopy.moveTop(listsBottom + m.CopyGap);

    g.lblMessage.moveTop(height - m.StatusBottom);
    g.lblFullName.moveTop(g.lblMessage.y());
    const int dividerX = g.lblFullName.x() - kDividerOffset;
    g.Divider = QLine(dividerX, g.lblFullName.y(), dividerX, g.client.height());
    g.lblFullName.setWidth(g.client.width() - g.lblFullName.x());
    result.refitFullName = true;
    return result;
}

HandleColour Splitters::press()
{
    m_dragging = true;
    return colour();
}

HandleColour Splitters::release()
{
    m_dragging = false;
    return colour();
}

HandleColour Splitters::colour() const
{
    return m_dragging ? HandleColour::DarkShadow : HandleColour::ButtonFace;
}

std::optional<FormGeometry> Splitters::move(int index, int pointerX, const FormGeometry& g) const
{
    if (!m_dragging || index < 0 || index > 1)
        return std::nullopt;
    FormGeometry r = g;
    const int p = g.Handle[static_cast<std::size_t>(index)].x() + pointerX;
    const bool moved = index == 0 ? moveHandle0(r, p) : moveHandle1(r, p);
    if (!moved || r == g)
        return std::nullopt;
    return r;
}

bool listTakesFocus(bool windowActive, FocusOwner focused, FocusOwner underPointer)
{
    const auto isList = [](FocusOwner f) {
        return f == FocusOwner::Artists || f == FocusOwner::Albums || f == FocusOwner::Songs;
    };
    return windowActive && isList(underPointer) && focused != underPointer
           && (isList(focused) || focused == FocusOwner::TabStrip);
}

std::optional<int> parseStoredNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // No screen is a million pixels wide; larger values would only overflow the arithmetic.
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e6)
        return std::nullopt;
    return qRound(value);
}

Placement resolvePlacement(const StoredPlacement& stored, QSize design, QSize minimum, const QRect& primary,
                           const QList<QRect>& screens)
{
    QList<QRect> all = screens;
    if (!all.contains(primary))
        all.prepend(primary);
    QRect desktop;
    int widest = 0;
    int tallest = 0;
    for (const QRect& s : all) {
        desktop = desktop.united(s);
        widest = std::max(widest, s.width());
        tallest = std::max(tallest, s.height());
    }

    const auto size = [](const QString& text, int fallback, int largest) {
        const std::optional<int> v = parseStoredNumber(text);
        return v && *v > 0 && *v <= largest ? *v : fallback;
    };
    const int width = std::max(size(stored.Width, design.width(), widest), minimum.width());
    const int height = std::max(size(stored.Height, design.height(), tallest), minimum.height());

    const int centreX = centred(primary.x(), primary.width(), width);
    const int centreY = centred(primary.y(), primary.height(), height);
    const std::optional<int> left = parseStoredNumber(stored.Left);
    const std::optional<int> top = parseStoredNumber(stored.Top);
    QRect window(left && *left < rightOf(desktop) ? *left : centreX, top && *top < bottomOf(desktop) ? *top : centreY,
                 width, height);

    const bool visible = std::any_of(all.cbegin(), all.cend(), [&](const QRect& s) { return grabbableOn(window, s); });
    if (!visible)
        window.moveTo(centreX, centreY);

    return {window, stored.WindowState.trimmed() == QLatin1String("1")};
}

}  // namespace quillet::layout
