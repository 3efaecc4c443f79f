// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Recording fakes of the browser's ports. Like the real Qt controls, they raise their
// notifications synchronously from inside the call that changed their state, whoever made the
// change, so the browser's guards are exercised as in the window.

#include "browser/browser_ports.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quillet::test {

class FakeEnableable : public EnableablePort {
  public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }

  private:
    bool m_enabled = true;
};

/// A check-box list. Writing a tick that changes raises the item-check notification; making
/// another row current raises the click notification.
class FakeCheckList : public CheckListPort {
  public:
    void setNotifications(ClickHandler onClick, ItemCheckHandler onItemCheck) override;
    void clear() override;
    void setRows(const QStringList& texts, const std::vector<bool>& ticks) override;
    int count() const override { return static_cast<int>(m_texts.size()); }
    QString text(int row) const override;
    bool checked(int row) const override;
    void setChecked(int row, bool ticked) override;
    void setCheckedFrom(int firstRow, bool ticked) override;
    int checkedCount() const override { return m_checkedCount; }
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override;
    void setVisible(bool visible) override;
    void setFocus() override { ++focusCount; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }

    // What a user does: a click makes the row current; a tick makes its row current first, then
    // turns its box over (as a mouse press on a Qt view's check box does).
    void userClick(int row) { setCurrentRow(row); }
    void userTick(int row);

    QStringList texts() const { return m_texts; }
    std::vector<bool> ticks() const { return m_ticks; }
    bool isVisible() const { return m_visible; }

    int clicksRaised = 0;      // click notifications raised
    int itemChecksRaised = 0;  // item-check notifications raised
    int fills = 0;             // setRows calls
    int hides = 0;             // setVisible(false) calls
    int focusCount = 0;

  private:
    void checkRow(int row) const;

    QStringList m_texts;
    std::vector<bool> m_ticks;
    int m_checkedCount = 0;
    int m_current = -1;
    bool m_visible = true;
    bool m_enabled = true;
    ClickHandler m_onClick;
    ItemCheckHandler m_onItemCheck;
};

class FakeTabStrip : public TabStripPort {
  public:
    void setNotifications(ClickHandler onClick) override { m_onClick = std::move(onClick); }
    QString selectedCaption() const override { return m_captions.at(m_index); }
    void selectFirstTab() override { select(0); }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }

    /// The user picks the tab with `caption`; raises the click when the selection changes.
    void userSelect(const QString& caption);
    /// The user clicks the tab that is already selected (some platforms report it).
    void userReselect();

  private:
    void select(qsizetype index);

    QStringList m_captions{QStringLiteral("All Files"), QStringLiteral("Audio"), QStringLiteral("Video")};
    qsizetype m_index = 0;
    bool m_enabled = true;
    ClickHandler m_onClick;
};

class FakeSearchBox : public SearchBoxPort {
  public:
    void setNotifications(Handler onChange, Handler onGotFocus, Handler onLostFocus) override;
    QString text() const override { return m_text; }
    void setText(const QString& text) override;
    void selectAll() override { ++selectAllCount; }
    void setFocus() override;
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }

    /// The user types: the whole text becomes `text`, one change notification.
    void userType(const QString& text) { setText(text); }
    /// The focus moves elsewhere.
    void blur();

    bool focused = false;
    int selectAllCount = 0;
    int focusRequests = 0;

  private:
    QString m_text;
    bool m_enabled = true;
    Handler m_onChange, m_onGotFocus, m_onLostFocus;
};

class FakeButton : public ButtonPort {
  public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }
    void setDefault(bool d) override { isDefault = d; }
    bool isDefault = false;

  private:
    bool m_enabled = true;
};

class FakeStatusLine : public StatusLinePort {
  public:
    void setText(const QString& text) override
    {
        m_text = text;
        history.append(text);
    }
    QString text() const override { return m_text; }
    void repaintNow() override { repainted.append(m_text); }

    QStringList history;    // every text written
    QStringList repainted;  // the text at every immediate repaint

  private:
    QString m_text;
};

class FakeProgressBar : public ProgressBarPort {
  public:
    void setMaximum(float max) override { maximum = max; }
    void setValue(float v) override { value = v; }
    float maximum = 0;
    float value = 0;
};

/// A label whose font gives every UTF-16 unit the width `charWidth`.
class FakeFullNameLabel : public FullNameLabelPort {
  public:
    void setCaption(const QString& c) override { caption = c; }
    void setToolTip(const QString& t) override { toolTip = t; }
    int width() const override { return labelWidth; }
    int textWidth(const QString& text) const override { return static_cast<int>(text.size()) * charWidth; }

    QString caption;
    QString toolTip;
    int labelWidth = 1000;
    int charWidth = 1;
};

class FakeMousePointer : public MousePointerPort {
  public:
    void setBusy(bool b) override
    {
        busy = b;
        if (b)
            ++busyCount;
    }
    bool busy = false;
    int busyCount = 0;
};

/// Processing pending input runs `onProcessEvents`, a scripted action (typing, clicking).
class FakeEventPump : public EventPumpPort {
  public:
    void processEvents() override
    {
        ++calls;
        if (onProcessEvents)
            onProcessEvents();
    }
    std::function<void()> onProcessEvents;
    int calls = 0;
};

/// All the fakes of one main window, and the port bundle over them.
struct FakeBrowserWindow {
    FakeCheckList lstArtists, lstAlbums, lstSongs;
    FakeTabStrip tbsFilter;
    FakeSearchBox txtSearch;
    FakeButton cmdSearch, cmdClear, cmdCopy;
    FakeEnableable Picture2;
    FakeStatusLine lblMessage;
    FakeProgressBar prgCopy;
    FakeFullNameLabel lblFullName;
    FakeMousePointer mousePointer;
    FakeEventPump eventPump;

    BrowserControls controls()
    {
        return BrowserControls{lstArtists, lstAlbums, lstSongs,   tbsFilter, txtSearch,   cmdSearch,    cmdClear,
                               cmdCopy,    Picture2,  lblMessage, prgCopy,   lblFullName, mousePointer, eventPump};
    }
};

}  // namespace quillet::test
