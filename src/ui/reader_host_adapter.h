// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/reader_host.h"
#include "ui/main_window.h"

#include <QElapsedTimer>

namespace quillet {

/// The window as the readers' ReaderHost: the status line, the progress bar and the caption
/// show a load's progress, and a reader's error is a message box. Owned by the window.
class Form1::ReaderHostAdapter : public ReaderHost {
  public:
    explicit ReaderHostAdapter(Form1& w) : m_w(w) {}
    QString statusText() const override;
    void setStatusText(const QString& text) override;
    void setProgressMaximum(qint64 maximum) override;
    void setProgressValue(qint64 value) override;
    void repaintWindow() override;
    void repaintDeviceList() override;
    bool isMinimized() const override;
    void setWindowCaption(const QString& caption) override;
    void showReaderError(const QString& text) override;
    void pumpEvents() override;

  private:
    static constexpr qint64 kPaintIntervalMs = 40;
    Form1& m_w;
    QElapsedTimer m_sincePaint;
};

}  // namespace quillet
