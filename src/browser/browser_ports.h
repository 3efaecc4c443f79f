// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The window controls the browser drives, each as a small interface. The window (src/ui)
// implements them over Qt widgets; tests implement them with recording fakes
// (tests/support/fake_browser_controls.h). The browser never sees a widget.
//
// Notifications. Controls whose state the program also writes (the three check-box lists, the
// search box, the tab strip) raise their notifications through callbacks that the browser
// installs once, in its constructor, with setNotifications(). They are raised synchronously,
// from inside the call that changed the state, whether the user or the program changed it,
// exactly as Qt's item views and line edits emit their signals. The browser's guards
// (ListsBusy, RestoringRows, SearchRunning, IgnoreTabClick) rely on that. Buttons and the
// search label only ever change by the user: the window connects their clicked() signals
// straight to the browser's handlers (cmdSearch_Click, cmdClear_Click, lblSearch_Click).

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quillet {

/// A control that can be enabled and disabled (also the frame holding the iPod chooser).
class EnableablePort {
  public:
    virtual ~EnableablePort() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

/// One of the three check-box lists (artists, albums, songs). Rows are numbered from 0; row 0
/// is the All row once the browser has filled the list. A list that has rows always has a
/// current row once the browser has set one; an emptied list has none (-1).
class CheckListPort : public EnableablePort {
  public:
    /// Raised when the current row changed (the list's click behaviour).
    using ClickHandler = std::function<void()>;
    /// Raised after the tick of `row` changed; checked(row) already reads the new state.
    using ItemCheckHandler = std::function<void(int row)>;

    /// Installs the two notifications. Called once by the browser.
    virtual void setNotifications(ClickHandler onClick, ItemCheckHandler onItemCheck) = 0;

    /// Removes every row. The list has no current row afterwards. Raises nothing.
    virtual void clear() = 0;
    /// Fills an empty list in one batch: rows 0.. get `texts` and `ticks` (same length).
    /// Equivalent to appending each row and writing its tick; the program only fills a list
    /// while it holds its guard, so this raises nothing. The current row stays -1.
    virtual void setRows(const QStringList& texts, const std::vector<bool>& ticks) = 0;

    virtual int count() const = 0;
    virtual QString text(int row) const = 0;

    virtual bool checked(int row) const = 0;
    /// Writes the tick of `row`. When the tick changes, raises onItemCheck(row) before returning
    /// (as QStandardItemModel's itemChanged / a model's dataChanged does); writing the tick it
    /// already has raises nothing.
    virtual void setChecked(int row, bool ticked) = 0;
    /// setChecked(row, ticked) for every row from `firstRow` to the last, in order; each row
    /// whose tick changes raises onItemCheck(row). One call so that a real list can repaint once.
    virtual void setCheckedFrom(int firstRow, bool ticked) = 0;
    /// Number of ticked rows, the All row counting like any row. Must be cheap (kept as a count).
    virtual int checkedCount() const = 0;

    /// The current row, -1 when there is none.
    virtual int currentRow() const = 0;
    /// Makes `row` current. When the current row changes, raises onClick() before returning
    /// (as QItemSelectionModel::currentChanged does); making the current row current raises
    /// nothing. When the user ticks a box, the window makes its row current first (a mouse
    /// press on a check box does that in a Qt view), then changes the tick.
    virtual void setCurrentRow(int row) = 0;

    /// Hiding a list while it is rewritten spares the repaints; shown once when complete.
    virtual void setVisible(bool visible) = 0;
    /// Gives the keyboard focus to the list.
    virtual void setFocus() = 0;
};

/// The type filter's tab strip ("All Files", "Audio", "Video").
class TabStripPort : public EnableablePort {
  public:
    using ClickHandler = std::function<void()>;
    /// Installs the click notification: raised whenever the selected tab changes, by the user
    /// or by selectFirstTab() (QTabBar::currentChanged).
    virtual void setNotifications(ClickHandler onClick) = 0;
    virtual QString selectedCaption() const = 0;
    /// Selects the first tab ("All Files") by code.
    virtual void selectFirstTab() = 0;
};

/// The search box txtSearch.
class SearchBoxPort : public EnableablePort {
  public:
    using Handler = std::function<void()>;
    /// Installs the notifications: onChange for every change of the text (by the user or by
    /// setText, as QLineEdit::textChanged), onGotFocus / onLostFocus for focus changes.
    virtual void setNotifications(Handler onChange, Handler onGotFocus, Handler onLostFocus) = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void selectAll() = 0;
    virtual void setFocus() = 0;
};

/// A push button (cmdSearch, cmdClear, cmdCopy).
class ButtonPort : public EnableablePort {
  public:
    /// Whether the button is the window's default button (pressed by the Return key).
    virtual void setDefault(bool isDefault) = 0;
};

/// The status line lblMessage.
class StatusLinePort {
  public:
    virtual ~StatusLinePort() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
    /// Paints the line at once, without waiting for the event loop.
    virtual void repaintNow() = 0;
};

/// The progress bar prgCopy. Values are bytes; the window scales them into the bar's range.
class ProgressBarPort {
  public:
    virtual ~ProgressBarPort() = default;
    virtual void setMaximum(float maximum) = 0;
    virtual void setValue(float value) = 0;
};

/// The full-name label lblFullName at the bottom of the window.
class FullNameLabelPort {
  public:
    virtual ~FullNameLabelPort() = default;
    /// The label's caption in the access-key convention: "&&" stands for one shown ampersand
    /// (a QLabel without a buddy shows "&" literally, so its adapter turns "&&" back into "&").
    virtual void setCaption(const QString& caption) = 0;
    virtual void setToolTip(const QString& toolTip) = 0;
    /// The label's width, in the units of textWidth.
    virtual int width() const = 0;
    /// The width `text` takes in the window's font (QFontMetrics::horizontalAdvance).
    virtual int textWidth(const QString& text) const = 0;
};

/// The window's mouse pointer.
class MousePointerPort {
  public:
    virtual ~MousePointerPort() = default;
    /// True: the hourglass (busy) pointer; false: the default pointer.
    virtual void setBusy(bool busy) = 0;
};

/// Lets the window system process pending input during a long loop (repaints, typing, the
/// close box). Whatever handlers that input runs, run from inside this call. A search pass calls
/// it a few thousand times on a large library; the window may skip calls that come sooner than
/// a few milliseconds after the previous one.
class EventPumpPort {
  public:
    virtual ~EventPumpPort() = default;
    virtual void processEvents() = 0;
};

/// The controls of the main window that the browser drives. All references; the window owns
/// the controls and outlives the browser.
struct BrowserControls {
    CheckListPort& lstArtists;
    CheckListPort& lstAlbums;
    CheckListPort& lstSongs;
    TabStripPort& tbsFilter;
    SearchBoxPort& txtSearch;
    ButtonPort& cmdSearch;
    ButtonPort& cmdClear;
    ButtonPort& cmdCopy;
    EnableablePort& Picture2;  // the frame holding the iPod chooser Combo1
    StatusLinePort& lblMessage;
    ProgressBarPort& prgCopy;
    FullNameLabelPort& lblFullName;
    MousePointerPort& mousePointer;
    EventPumpPort& eventPump;
};

}  // namespace quillet
