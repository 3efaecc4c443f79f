#pragma once

#include "library/reader_host.h"

#include <QString>

#include <cstdio>

namespace quillet::cli {

/// The command line's ReaderHost: a reader's status text goes to the terminal as one line that
/// rewrites itself, shown only when `out` is a terminal so that redirected output stays clean;
/// error messages always go to `out`, one per line. Remembers whether an error was shown, which
/// is what the commands turn into their exit status.
class TerminalReaderHost : public ReaderHost {
public:
    explicit TerminalReaderHost(std::FILE* out = stderr);
    ~TerminalReaderHost() override;
    TerminalReaderHost(const TerminalReaderHost&) = delete;
    TerminalReaderHost& operator=(const TerminalReaderHost&) = delete;

    QString statusText() const override { return m_status; }
    void setStatusText(const QString& text) override;
    void setProgressMaximum(qint64) override {}
    void setProgressValue(qint64) override {}
    void repaintWindow() override {}
    void repaintDeviceList() override {}
    bool isMinimized() const override { return false; }
    void setWindowCaption(const QString&) override {}
    void showReaderError(const QString& text) override;

    /// Wipes the status line, if one is shown, so that what follows starts on a clean line.
    void finish();

    bool errorShown() const { return m_errorShown; }

private:
    std::FILE* m_out;
    bool m_terminal;
    bool m_statusShown = false;
    bool m_errorShown = false;
    QString m_status;
};

}  // namespace quillet::cli
