// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

/// What a run shows and yields to, held in memory: the status line, the progress bar and the
/// event pump, each with a hook through which the command line and tests see it as it happens.

#include "browser/browser_ports.h"

#include <QString>

#include <functional>

namespace quillet {

/// The status line held in memory; `onText` (when set) sees every text.
class HeadlessStatusLine : public StatusLinePort {
  public:
    void setText(const QString& text) override;
    QString text() const override { return m_text; }
    void repaintNow() override {}
    std::function<void(const QString&)> onText;

  private:
    QString m_text;
};

/// The progress bar held in memory; `onValue` (when set) sees every value.
class HeadlessProgressBar : public ProgressBarPort {
  public:
    void setMaximum(float maximum) override { m_maximum = maximum; }
    void setValue(float value) override;
    float maximum() const { return m_maximum; }
    float value() const { return m_value; }
    std::function<void(float value, float maximum)> onValue;

  private:
    float m_maximum = 0;
    float m_value = 0;
};

/// The event pump: `onProcessEvents` (when set) stands for the input that arrives meanwhile.
class HeadlessEventPump : public EventPumpPort {
  public:
    void processEvents() override
    {
        if (onProcessEvents)
            onProcessEvents();
    }
    std::function<void()> onProcessEvents;
};

}  // namespace quillet
