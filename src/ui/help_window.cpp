// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "ui/help_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace quillet {

QString helpHtml()
{
    return QStringLiteral(
        "<h2>Quillet Help</h2>"
        "<p>Quillet copies music and video off an iPod onto this computer. It only ever reads the "
        "iPod: nothing on it is changed.</p>"
        "<h3>Copying songs</h3>"
        "<ol>"
        "<li>Plug the iPod in. Quillet finds it when it is mounted and shows it under "
        "<b>Select an iPod</b>; with several iPods, choose one there.</li>"
        "<li>Tick what you want in the lists: an artist ticks all of its albums, an album all of "
        "its songs. The tabs show all files, audio only or video only; <b>Search</b> (Ctrl+F) "
        "narrows the lists to what matches its text, and <b>Clear</b> brings the whole library "
        "back.</li>"
        "<li>Choose the <b>Destination</b> folder, how the copies are sorted into folders "
        "(<b>Sort by Folders</b>) and what their file names hold (<b>Include in "
        "Filename</b>).</li>"
        "<li>Press <b>Copy to Destination</b> (Ctrl+Return). The same button cancels a copy "
        "that is running.</li>"
        "</ol>"
        "<p>A right click on a song offers a preview. <b>Save playlists</b> also writes the "
        "iPod's playlists as M3U8 files; <b>Write tags</b> writes the iPod's song information "
        "and covers into the copied files.</p>"
        "<h3>Which iPods work</h3>"
        "<p>Every iPod that mounts as a USB drive: the iPod classic, nano, mini and shuffle, and "
        "the earlier iPods with a click wheel. An iPhone or an iPod touch does not mount as a "
        "drive and cannot be read.</p>"
        "<h3>&ldquo;No compatible iPod detected.&rdquo;</h3>"
        "<ul>"
        "<li>Check that the iPod is connected and shows up as a drive in the file manager. If it "
        "is listed there but not opened, open it once: Quillet sees it when it is mounted.</li>"
        "<li>If it does not show up at all, turn on <i>Enable disk use</i> for it in iTunes or "
        "Finder on the computer it syncs with, and try another cable or port.</li>"
        "<li>An iPod formatted on a Mac (HFS+) needs the system's HFS+ support to be "
        "mounted.</li>"
        "<li>A copy of an iPod in a folder, or an iPod mounted elsewhere, opens with "
        "<tt>quillet FOLDER</tt> or <tt>quillet --device FOLDER</tt>.</li>"
        "</ul>"
        "<h3>&ldquo;Error loading iPod.&rdquo;</h3>"
        "<p>The iPod went away while it was read, or its music database is missing. Plug it in "
        "again and choose it once more.</p>");
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Quillet Help"));
    setAttribute(Qt::WA_DeleteOnClose, false);  // kept, and shown again where it was left
    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setAccessibleName(QStringLiteral("Help"));
    txtHelp->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtHelp);
    resize(560, 520);
}

void HelpWindow::setHtml(const QString& html)
{
    txtHelp->setHtml(html);
}

QString HelpWindow::plainText() const
{
    return txtHelp->toPlainText();
}

}  // namespace quillet
