// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/reader_host.h"

#include <QString>
#include <QStringList>

namespace quillet::test {

/// A ReaderHost that records what a reader showed, for tests and fuzzers.
class RecordingReaderHost : public ReaderHost {
  public:
    QString status;
    QStringList statusHistory;  // every distinct text set, in order
    qint64 progressMaximum = -1;
    qint64 progressValue = -1;
    qint64 highestProgressValue = -1;
    int windowRepaints = 0;
    int deviceListRepaints = 0;
    bool minimized = false;
    QString caption = QStringLiteral("Quillet");
    QStringList captionHistory;
    QStringList errors;  // texts of the error boxes

    QString statusText() const override { return status; }
    void setStatusText(const QString& text) override
    {
        status = text;
        statusHistory << text;
    }
    void setProgressMaximum(qint64 maximum) override { progressMaximum = maximum; }
    void setProgressValue(qint64 value) override
    {
        progressValue = value;
        if (value > highestProgressValue)
            highestProgressValue = value;
    }
    void repaintWindow() override { ++windowRepaints; }
    void repaintDeviceList() override { ++deviceListRepaints; }
    bool isMinimized() const override { return minimized; }
    void setWindowCaption(const QString& text) override
    {
        caption = text;
        captionHistory << text;
    }
    void showReaderError(const QString& text) override { errors << text; }
};

}  // namespace quillet::test
