// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/reader_host.h"

namespace quillet {

/// A ReaderHost with no window behind it: it keeps the status text (the readers compare against
/// it) and has no progress bar, repaint or caption. Hosts without a window (the command line,
/// the benchmarks) derive from it and decide what becomes of the status text and the errors.
class QuietReaderHost : public ReaderHost {
  public:
    QString statusText() const override { return m_status; }
    void setStatusText(const QString& text) override { m_status = text; }
    void setProgressMaximum(qint64) override {}
    void setProgressValue(qint64) override {}
    void repaintWindow() override {}
    void repaintDeviceList() override {}
    bool isMinimized() const override { return false; }
    void setWindowCaption(const QString&) override {}

  protected:
    QString m_status;
};

}  // namespace quillet
