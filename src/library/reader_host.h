// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QtGlobal>

namespace quillet {

/// What a database reader needs from whoever shows its progress: the status line, the progress
/// bar, repaints, the minimised caption and the error box. The window, the command line and the
/// tests each implement it.
class ReaderHost {
  public:
    virtual ~ReaderHost() = default;

    virtual QString statusText() const = 0;  // lblMessage's caption
    virtual void setStatusText(const QString& text) = 0;
    virtual void setProgressMaximum(qint64 maximum) = 0;  // prgCopy
    virtual void setProgressValue(qint64 value) = 0;
    virtual void repaintWindow() = 0;      // an immediate repaint
    virtual void repaintDeviceList() = 0;  // Combo1
    virtual bool isMinimized() const = 0;
    virtual void setWindowCaption(const QString& caption) = 0;

    /// The reader's single error path: `text` with the critical icon, an OK button, title "Error".
    virtual void showReaderError(const QString& text) = 0;

    /// Called now and then by a reading whose work runs on other threads (the songs read from
    /// their files): a window handles its pending events here, so that it keeps painting. A host
    /// without a window does nothing.
    virtual void pumpEvents() {}
};

}  // namespace quillet
