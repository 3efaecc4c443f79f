// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/widget_ports.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>

#include <cmath>

namespace quillet {

void WidgetEnableAdapter::setEnabled(bool enabled)
{
    m_widget.setEnabled(enabled);
}

bool WidgetEnableAdapter::isEnabled() const
{
    return m_widget.isEnabled();
}

TabStripAdapter::TabStripAdapter(QTabBar& tabs) : QObject(&tabs), m_tabs(tabs)
{
    connect(&m_tabs, &QTabBar::currentChanged, this, [this](int) {
        if (m_onClick)
            m_onClick();
    });
}

void TabStripAdapter::setNotifications(ClickHandler onClick)
{
    m_onClick = std::move(onClick);
}

QString TabStripAdapter::selectedCaption() const
{
    // The tab's English caption where the window keeps one beside the shown, translated text.
    const int index = m_tabs.currentIndex();
    const QVariant caption = m_tabs.tabData(index);
    return caption.isValid() ? caption.toString() : m_tabs.tabText(index);
}

void TabStripAdapter::selectFirstTab()
{
    m_tabs.setCurrentIndex(0);
}

void TabStripAdapter::setEnabled(bool enabled)
{
    m_tabs.setEnabled(enabled);
}

bool TabStripAdapter::isEnabled() const
{
    return m_tabs.isEnabled();
}

SearchBoxAdapter::SearchBoxAdapter(QLineEdit& edit) : QObject(&edit), m_edit(edit)
{
    connect(&m_edit, &QLineEdit::textChanged, this, [this](const QString&) {
        if (m_onChange)
            m_onChange();
    });
    m_edit.installEventFilter(this);
}

void SearchBoxAdapter::setNotifications(Handler onChange, Handler onGotFocus, Handler onLostFocus)
{
    m_onChange = std::move(onChange);
    m_onGotFocus = std::move(onGotFocus);
    m_onLostFocus = std::move(onLostFocus);
}

bool SearchBoxAdapter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_edit) {
        if (event->type() == QEvent::FocusIn && m_onGotFocus)
            m_onGotFocus();
        else if (event->type() == QEvent::FocusOut && m_onLostFocus)
            m_onLostFocus();
    }
    return QObject::eventFilter(watched, event);
}

QString SearchBoxAdapter::text() const
{
    return m_edit.text();
}

void SearchBoxAdapter::setText(const QString& text)
{
    m_edit.setText(text);
}

void SearchBoxAdapter::selectAll()
{
    m_edit.selectAll();
}

void SearchBoxAdapter::setFocus()
{
    m_edit.setFocus(Qt::OtherFocusReason);
}

void SearchBoxAdapter::setEnabled(bool enabled)
{
    m_edit.setEnabled(enabled);
}

bool SearchBoxAdapter::isEnabled() const
{
    return m_edit.isEnabled();
}

void ButtonAdapter::setDefault(bool isDefault)
{
    m_button.setDefault(isDefault);
}

void ButtonAdapter::setEnabled(bool enabled)
{
    m_button.setEnabled(enabled);
}

bool ButtonAdapter::isEnabled() const
{
    return m_button.isEnabled();
}

void StatusLineAdapter::setText(const QString& text)
{
    m_label.setText(text);
}

QString StatusLineAdapter::text() const
{
    return m_label.text();
}

void StatusLineAdapter::repaintNow()
{
    m_label.repaint();
}

ProgressBarAdapter::ProgressBarAdapter(QProgressBar& bar, bool throttled) : m_bar(bar), m_throttled(throttled)
{
    m_bar.setRange(0, kSteps);
    m_bar.setValue(0);
}

void ProgressBarAdapter::setMaximum(float maximum)
{
    m_maximum = maximum;
    show();
}

void ProgressBarAdapter::setValue(float value)
{
    m_value = value;
    show();
}

void ProgressBarAdapter::show()
{
    int steps = 0;
    if (m_maximum > 0 && m_value > 0) {
        const double fraction = std::min(1.0, static_cast<double>(m_value) / static_cast<double>(m_maximum));
        steps = static_cast<int>(std::lround(fraction * kSteps));
    }
    // QProgressBar paints at once whenever its filled part grows by a pixel; fed once per track
    // of a 40 000-track load that is hundreds of paints. A step of half a percent is as smooth
    // to the eye; the ends are always shown.
    const int shown = m_bar.value();
    if (steps == shown)
        return;
    if (!m_throttled) {
        m_bar.setValue(steps);
        return;
    }
    if (steps != 0 && steps != kSteps && std::abs(steps - shown) < kSteps / 200)
        return;
    // A step shown is not painted at once either: QProgressBar paints itself inside setValue,
    // and a bar the width of the window costs the Fusion style more than half a millisecond
    // (antialiased lines across it), which over the two hundred steps of a load is more than the
    // load itself. The bar is painted with the window's next paint instead: the reader's
    // throttled repaint of the status line and the bar during a load, the event loop during a
    // copy run.
    if (!m_bar.updatesEnabled()) {
        m_bar.setValue(steps);
        return;
    }
    m_bar.setUpdatesEnabled(false);
    m_bar.setValue(steps);
    m_bar.setUpdatesEnabled(true);  // marks the bar for the next paint
}

void FullNameLabelAdapter::setCaption(const QString& caption)
{
    m_caption = caption;
    QString shown = caption;
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    m_label.setText(shown);
}

void FullNameLabelAdapter::setToolTip(const QString& toolTip)
{
    m_label.setToolTip(toolTip);
}

int FullNameLabelAdapter::width() const
{
    return m_label.contentsRect().width();
}

int FullNameLabelAdapter::textWidth(const QString& text) const
{
    return QFontMetrics(m_label.font()).horizontalAdvance(text);
}

MousePointerAdapter::~MousePointerAdapter()
{
    setBusy(false);
}

void MousePointerAdapter::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void EventPumpAdapter::processEvents()
{
    if (m_minimumIntervalMs > 0 && m_sinceLast.isValid() && m_sinceLast.elapsed() < m_minimumIntervalMs)
        return;
    QCoreApplication::processEvents();
    m_sinceLast.start();
}

}  // namespace quillet
