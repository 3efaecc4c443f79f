// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "terminal_reader_host.h"

#include <QByteArray>

#ifdef Q_OS_WIN
#include <io.h>
#define QUILLET_ISATTY _isatty
#define QUILLET_FILENO _fileno
#else
#include <unistd.h>
#define QUILLET_ISATTY isatty
#define QUILLET_FILENO fileno
#endif

namespace quillet::cli {

TerminalReaderHost::TerminalReaderHost(std::FILE* out, bool showStatus, const QString& errorPrefix)
    : m_out(out), m_errorPrefix(errorPrefix), m_terminal(showStatus && QUILLET_ISATTY(QUILLET_FILENO(out)) != 0)
{
}

TerminalReaderHost::~TerminalReaderHost()
{
    finish();
}

void TerminalReaderHost::setStatusText(const QString& text)
{
    m_status = text;
    if (!m_terminal)
        return;
    // Carriage return, the text, then "erase to the end of the line" for a shorter text.
    const QByteArray line = "\r" + text.toUtf8() + "\x1b[K";
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), m_out);
    std::fflush(m_out);
    m_statusShown = true;
}

void TerminalReaderHost::showReaderError(const QString& text)
{
    finish();
    const QByteArray line = (m_errorPrefix + text).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), m_out);
    std::fflush(m_out);
    m_errorShown = true;
}

void TerminalReaderHost::finish()
{
    if (!m_statusShown)
        return;
    std::fputs("\r\x1b[K", m_out);
    std::fflush(m_out);
    m_statusShown = false;
}

}  // namespace quillet::cli
