// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "browser/browser_ports.h"

#include <QElapsedTimer>
#include <QObject>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabBar;
class QWidget;

namespace quillet {

/// Any widget as something that is enabled and disabled (Picture2, the frames).
class WidgetEnableAdapter : public EnableablePort {
  public:
    explicit WidgetEnableAdapter(QWidget& widget) : m_widget(widget) {}
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

  private:
    QWidget& m_widget;
};

/// tbsFilter: the tab strip; currentChanged is the click notification.
class TabStripAdapter : public QObject, public TabStripPort {
    Q_OBJECT
  public:
    explicit TabStripAdapter(QTabBar& tabs);
    void setNotifications(ClickHandler onClick) override;
    QString selectedCaption() const override;
    void selectFirstTab() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

  private:
    QTabBar& m_tabs;
    ClickHandler m_onClick;
};

/// txtSearch: textChanged is the change notification; focus changes come from an event filter.
class SearchBoxAdapter : public QObject, public SearchBoxPort {
    Q_OBJECT
  public:
    explicit SearchBoxAdapter(QLineEdit& edit);
    void setNotifications(Handler onChange, Handler onGotFocus, Handler onLostFocus) override;
    QString text() const override;
    void setText(const QString& text) override;
    void selectAll() override;
    void setFocus() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit& m_edit;
    Handler m_onChange;
    Handler m_onGotFocus;
    Handler m_onLostFocus;
};

/// cmdSearch, cmdClear, cmdCopy. The window presses the default button on Return.
class ButtonAdapter : public ButtonPort {
  public:
    explicit ButtonAdapter(QPushButton& button) : m_button(button) {}
    void setDefault(bool isDefault) override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

  private:
    QPushButton& m_button;
};

/// lblMessage, the status line.
class StatusLineAdapter : public StatusLinePort {
  public:
    explicit StatusLineAdapter(QLabel& label) : m_label(label) {}
    void setText(const QString& text) override;
    QString text() const override;
    void repaintNow() override;

  private:
    QLabel& m_label;
};

/// prgCopy. Byte counts run past an int's range (a 160 GB library), so the bar gets a fixed
/// range of kSteps and the values are scaled into it. `throttled`: values that move the bar by
/// less than half a percent are not shown (for the steady stream of a load or a copy run), and
/// those shown are painted with the window's next paint; otherwise every value is shown and
/// painted at once (the selection summary's gauge).
class ProgressBarAdapter : public ProgressBarPort {
  public:
    static constexpr int kSteps = 1'000'000;
    explicit ProgressBarAdapter(QProgressBar& bar, bool throttled = false);
    void setMaximum(float maximum) override;
    void setValue(float value) override;
    float maximum() const { return m_maximum; }
    float value() const { return m_value; }

  private:
    void show();
    QProgressBar& m_bar;
    bool m_throttled;
    float m_maximum = 0;
    float m_value = 0;
};

/// lblFullName. The browser doubles every "&" of a name so that it is not taken for a mnemonic;
/// the label has no buddy, so the adapter shows one ampersand for each pair.
class FullNameLabelAdapter : public FullNameLabelPort {
  public:
    explicit FullNameLabelAdapter(QLabel& label) : m_label(label) {}
    void setCaption(const QString& caption) override;
    QString caption() const { return m_caption; }
    void setToolTip(const QString& toolTip) override;
    int width() const override;
    int textWidth(const QString& text) const override;

  private:
    QLabel& m_label;
    QString m_caption;
};

/// The hourglass: an application override cursor, set once however often busy is asked for.
class MousePointerAdapter : public MousePointerPort {
  public:
    ~MousePointerAdapter() override;
    void setBusy(bool busy) override;
    bool isBusy() const { return m_busy; }

  private:
    bool m_busy = false;
};

/// QCoreApplication::processEvents. With a minimum interval, calls that come sooner than that
/// after the last real pass return at once: a search pass offers to yield thousands of times,
/// and input handled within a few milliseconds is as prompt to the user.
class EventPumpAdapter : public EventPumpPort {
  public:
    explicit EventPumpAdapter(int minimumIntervalMs = 0) : m_minimumIntervalMs(minimumIntervalMs) {}
    void processEvents() override;

  private:
    int m_minimumIntervalMs;
    QElapsedTimer m_sinceLast;
};

}  // namespace quillet
