// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/quiet_reader_host.h"

#include <QString>

#include <cstdio>

namespace quillet::cli {

/// The command line's ReaderHost: a reader's status text goes to the terminal as one line that
/// rewrites itself, shown only when `out` is a terminal so that redirected output stays clean;
/// error messages always go to `out`, one per line, each after `errorPrefix` (the program and the
/// iPod's root: "quillet-cli: ROOT: "). With `showStatus` false (--quiet) only the errors are
/// shown. Remembers whether an error was shown, which is what the commands turn into their exit
/// status.
class TerminalReaderHost : public QuietReaderHost {
  public:
    explicit TerminalReaderHost(std::FILE* out = stderr, bool showStatus = true, const QString& errorPrefix = {});
    ~TerminalReaderHost() override;
    TerminalReaderHost(const TerminalReaderHost&) = delete;
    TerminalReaderHost& operator=(const TerminalReaderHost&) = delete;

    void setStatusText(const QString& text) override;
    void showReaderError(const QString& text) override;

    /// Wipes the status line, if one is shown, so that what follows starts on a clean line.
    void finish();

    bool errorShown() const { return m_errorShown; }

  private:
    std::FILE* m_out;
    QString m_errorPrefix;
    bool m_terminal;
    bool m_statusShown = false;
    bool m_errorShown = false;
};

}  // namespace quillet::cli
