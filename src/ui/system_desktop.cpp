// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "ui/system_desktop.h"

#include "ui/help_window.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace quillet {

bool SystemDesktop::openFolder(const QString& folder)
{
    // True means that the request was handed to the desktop, not that the folder is on screen.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void SystemDesktop::showHelp(const QString& html)
{
    // The QPointer turns null if the help window is deleted, and the next call then makes a new
    // one.
    if (!m_help)
        m_help = new HelpWindow(m_parent);
    m_help->setHtml(html);
    m_help->show();
    // show() alone would leave an already open window behind others.
    m_help->raise();
    m_help->activateWindow();
}

void SystemDesktop::showAbout(const QString& title, const QString& html)
{
    QMessageBox::about(m_parent, title, html);
}

}  // namespace quillet
