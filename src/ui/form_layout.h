// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Layout arithmetic of the main window: the anchoring margins, the resize that keeps every
// control in place, the two splitter handles between the lists, the minimised caption, focus
// under the pointer and the validation of stored window geometry.
//
// Everything here is a pure function over plain values (QtCore types only, no widgets), so the
// window calls it from resizeEvent and the handles' mouse events, copies the results onto its
// widgets, and the tests check the arithmetic without a QApplication.
//
// Coordinates are Qt device-independent pixels. Each rectangle is in its parent's coordinates,
// as QWidget::geometry() gives it: the window's controls relative to the window's client area,
// pctDestination relative to frmDestination, txtDestination and cmdBrowse relative to
// pctDestination.
//
// Outer and client size: the window passes QWidget::size() for both. In Qt the frame belongs to
// the window manager, is unknown before the first show and changes between window states, and
// resize() sets the client size; margins captured from the client size and applied to it keep the
// lists and the frames exactly where they were designed.

#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace quillet::layout {

/// Width of one splitter handle and of the gap it fills between two lists.
inline constexpr int kHandleWidth = 3;
/// No list is ever narrower than this.
inline constexpr int kMinListWidth = 21;
/// The lists are never shorter than this.
inline constexpr int kMinListHeight = 19;
/// Distance of the divider line from the full-name label's left edge.
inline constexpr int kDividerOffset = 7;

/// The window's caption when it is not minimised.
inline const QString kCaption = QStringLiteral("Quillet");

/// The geometry of every control the layout moves, read from the widgets and written back.
/// Names are the controls' object names.
struct FormGeometry {
    QSize outer;   ///< window size (see the file comment: QWidget::size())
    QSize client;  ///< drawable area (QWidget::size() as well)

    QRect tbsFilter;
    QRect lstArtists;
    QRect lstAlbums;
    QRect lstSongs;
    std::array<QRect, 2> Handle;  ///< 0 between artists and albums, 1 between albums and songs
    QRect txtSearch;
    QRect lblSearch;
    QRect cmdClear;
    QRect cmdSearch;
    QRect cmdCopy;
    QRect frmDP;
    QRect frmTN;
    QRect frmDestination;
    QRect pctDestination;  ///< inside frmDestination
    QRect txtDestination;  ///< inside pctDestination
    QRect cmdBrowse;       ///< inside pctDestination
    QRect prgCopy;
    QRect lblMessage;
    QRect lblFullName;
    QLine Divider;
    QRect cmdEject;  ///< beside the chooser (ejectBesideChooser); the resize leaves it where it is

    bool operator==(const FormGeometry&) const = default;
};

/// The ten anchoring distances, captured once from the design layout and never changed.
struct Margins {
    int TabRight = 0;           ///< right edge of the tab strip
    int TabRightMargin = 0;     ///< outer width - TabRight
    int StatusBottom = 0;       ///< outer height - status line top
    int FramesGap = 0;          ///< frames top - lists bottom
    int TabBottomMargin = 0;    ///< outer height - tab strip bottom
    int ListsRightMargin = 0;   ///< outer width - songs right edge
    int CopyGap = 0;            ///< Copy button top - lists bottom
    int ListsBottomMargin = 0;  ///< outer height - lists bottom
    int DestRightMargin = 0;    ///< outer width - destination frame right edge
    int DestInnerMargin = 0;    ///< destination frame width - pctDestination right edge

    bool operator==(const Margins&) const = default;
};

/// Captures the margins from the design layout, before anything has been moved.
Margins captureMargins(const FormGeometry& design);

/// The smallest window the resize accepts: the design width (tab strip plus its right margin)
/// and room for lists of kMinListHeight. The window may pass it to setMinimumSize() as well.
QSize minimumWindowSize(const FormGeometry& g, const Margins& m);

/// Width of the Eject button beside the chooser, and the gap on either side of it.
inline constexpr int kEjectWidth = 64;
inline constexpr int kEjectGap = 6;

/// The Eject button's place: right of the chooser `chooser` (Picture2), as tall and as high,
/// kEjectGap from it, kEjectWidth wide but ending kEjectGap before the search label
/// `lblSearch` where the two would meet. The chooser and the button keep the window's left
/// edge and the search row only moves right as the window grows, so the design place holds at
/// every size.
QRect ejectBesideChooser(const QRect& chooser, const QRect& lblSearch);

/// Start-up: both handles kHandleWidth wide, at the right edges of the artist and album lists,
/// as tall as the lists.
FormGeometry placeHandles(const FormGeometry& g);

/// Start-up after the handles got their stored positions: the artist list ends at Handle(0),
/// the album list fills Handle(0)..Handle(1), the song list runs from Handle(1) to the window's
/// right margin.
FormGeometry layOutListsBetweenHandles(const FormGeometry& g, const Margins& m);

/// Start-up: puts the handles at the stored "Handle1" / "Handle2" texts (the raw setting values,
/// null when missing) and lays the lists out between them. A value that is missing, not a
/// number, or that would leave a list narrower than kMinListWidth is replaced by the handle's
/// current position (its default), so a stored layout from a wider window cannot squeeze a list
/// away.
FormGeometry restoreSplitters(const FormGeometry& g, const Margins& m, const QString& handle1, const QString& handle2);

/// The three list widths before rounding to pixels. Kept by the window between resizes so that
/// many small resizes do not make the proportions drift; stale values (they no longer round to
/// the lists' actual widths, e.g. after a drag) are ignored automatically.
struct ListWidths {
    double artists = 0;
    double albums = 0;
    double songs = 0;
};

enum class WindowState { Normal, Minimised, Maximised };

/// What the resize needs to know besides the geometry.
struct ResizeInput {
    WindowState state = WindowState::Normal;
    bool copying = false;  ///< a copy run is in progress
    bool loading = false;  ///< a library is being read
    QString statusText;    ///< current text of lblMessage
};

/// What the window does after a resize.
struct ResizeResult {
    /// False when the window is minimised: nothing else is to be applied but the caption.
    bool laidOut = false;
    /// The caption to set, when it changes (the status text while minimised during a load or a
    /// copy; "Quillet" otherwise).
    std::optional<QString> caption;
    /// The new value of the window's Maximized flag; empty while minimised (the flag keeps the
    /// state from before the window was minimised).
    std::optional<bool> maximized;
    /// Set when the window was smaller than minimumWindowSize(): the size to resize back to.
    /// `geometry` is already laid out for this size. Never set for a maximised window (on a
    /// screen smaller than the minimum it is laid out for the minimum and clipped; resizing it
    /// would end the maximised state).
    std::optional<QSize> springBackTo;
    /// The new geometry of every control (equals the input when laidOut is false).
    FormGeometry geometry;
    /// Keep for the next resize.
    ListWidths listWidths;
    /// Run the destination box's change handler once, so its tool-tip rule sees the new width.
    bool runDestinationToolTip = false;
    /// Re-fit the full name for the label's new width, from the whole name last fitted (the
    /// browser keeps it: Browser::refitFullName). Refitting the label's caption instead would
    /// keep a name shortened with "..." shortened in a wider window, and lose its tool-tip.
    bool refitFullName = false;
};

/// The resize handler's arithmetic, in this order: minimised caption, Maximized, minimum size,
/// tab strip, the three list widths in proportion (each at least kMinListWidth), handles, search
/// row, Copy button, destination frame, heights, progress bar (on the bottom edge, as wide as
/// the window), frames, status line, full-name label, divider.
ResizeResult resize(const FormGeometry& g, const Margins& m, const ResizeInput& in, const ListWidths& previous = {});

/// The caption rule on its own, for status changes while minimised: the status text while
/// minimised during a load or a copy, nothing while minimised otherwise, "Quillet" when shown.
std::optional<QString> captionFor(WindowState state, bool copying, bool loading, const QString& statusText);

/// The full-name label shows "&" doubled as "&&"; this turns a caption back into its text. Only
/// a caption that was not shortened is the whole name: prefer the browser's whole name (see
/// ResizeResult::refitFullName).
QString fullNameToRefit(const QString& caption);

/// Colour of a splitter handle.
enum class HandleColour {
    ButtonFace,  ///< QPalette::Button: at rest
    DarkShadow,  ///< QPalette::Shadow: while it is being dragged
};

/// The two splitter handles: press, move, release. Holds only the Dragging flag.
class Splitters {
  public:
    /// Mouse press on Handle(i): dragging starts; returns the colour the handle takes.
    HandleColour press();
    /// Mouse release: dragging ends; returns the colour the handle takes.
    HandleColour release();
    bool Dragging() const { return m_dragging; }
    HandleColour colour() const;

    /// Mouse move over Handle(index) with the pointer `pointerX` pixels from the handle's left
    /// edge (negative left of it). Returns the new geometry of the lists and handles, or nothing
    /// when not dragging, for an index other than 0 and 1, or when the move changes nothing (a
    /// move inside the gap between the two lists). The songs' right edge stays fixed while
    /// Handle(1) moves, the songs' left edge while Handle(0) moves.
    std::optional<FormGeometry> move(int index, int pointerX, const FormGeometry& g) const;

  private:
    bool m_dragging = false;
};

/// Focus follows the pointer: true when `underPointer` (a list) should take the focus, i.e. this
/// window is active and the focus is on one of the other two lists or the tab strip. A text box
/// or button keeps its focus.
enum class FocusOwner { Artists, Albums, Songs, TabStrip, Other };
bool listTakesFocus(bool windowActive, FocusOwner focused, FocusOwner underPointer);

/// The stored window placement, as the raw setting texts ("Width", "Height", "Left", "Top",
/// "WindowState"); a null or empty QString means the key is missing.
struct StoredPlacement {
    QString Width;
    QString Height;
    QString Left;
    QString Top;
    QString WindowState;
};

/// Where the window opens.
struct Placement {
    QRect geometry;  ///< left, top, width, height of the window (QWidget::setGeometry)
    bool maximised = false;
};

/// A stored geometry value as a whole pixel count; empty when missing, not a number, infinite
/// or far out of any screen's range.
std::optional<int> parseStoredNumber(const QString& text);

/// Start-up placement from the stored values:
/// - width / height: the stored value; the design size when missing, not a number, not
///   positive or larger than the primary screen; never below `minimum`;
/// - left / top: the stored value; centred on the primary screen when missing, not a number or
///   beyond the screen's right (bottom) edge; a negative value is kept (a screen may lie left of
///   or above the primary one);
/// - finally, a window that would not show a grabbable part on any of `screens` is centred on
///   the primary screen;
/// - maximised when "WindowState" is "1".
/// `primary` and `screens` are available geometries (QScreen::availableGeometry()).
Placement resolvePlacement(const StoredPlacement& stored, QSize design, QSize minimum, const QRect& primary,
                           const QList<QRect>& screens);

}  // namespace quillet::layout
