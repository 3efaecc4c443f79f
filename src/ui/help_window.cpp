// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "ui/help_window.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quillet {

// Builds the help page as one HTML string: each piece is looked up in the translations on its own,
// wrapped in its tag by a small lambda and joined in reading order. HelpWindow does not call this
// itself; the page reaches a window through setHtml. The lookup happens on every call, so the
// string has the language of the translators installed at that moment, and a page already shown
// keeps its old language until it is set again.
QString helpHtml()
{
    // One text per heading, paragraph and item, so that a translation follows the parts it has.
    const auto text = [](const char* source) { return QCoreApplication::translate("HelpWindow", source); };
    // The text goes in unescaped, here and in the three lambdas below, so sources and translations
    // are themselves HTML: they may hold tags such as <b> and entities such as &ldquo;, and a
    // literal < or & has to be written as an entity.
    const auto h2 = [&](const char* source) { return QStringLiteral("<h2>%1</h2>").arg(text(source)); };
    const auto h3 = [&](const char* source) { return QStringLiteral("<h3>%1</h3>").arg(text(source)); };
    const auto p = [&](const char* source) { return QStringLiteral("<p>%1</p>").arg(text(source)); };
    // Makes only the item; the <ol> or <ul> around a run of items is added by hand in the
    // expression below and has to be closed there too.
    const auto li = [&](const char* source) { return QStringLiteral("<li>%1</li>").arg(text(source)); };
    // QT_TRANSLATE_NOOP just marks the literal for the extraction tool and yields it unchanged;
    // the lookup is done in text(). Its context has to stay "HelpWindow" in both places, or the
    // lookup misses and the English source is shown.
    return h2(QT_TRANSLATE_NOOP("HelpWindow", "Quillet Help"))
           + p(QT_TRANSLATE_NOOP("HelpWindow", "Quillet copies music and video off an iPod onto this computer. It "
                                               "only ever reads the iPod: nothing on it is changed."))
           + h3(QT_TRANSLATE_NOOP("HelpWindow", "Copying songs")) + QStringLiteral("<ol>")
           + li(QT_TRANSLATE_NOOP("HelpWindow", "Plug the iPod in. Quillet finds it when it is mounted and shows it "
                                                "under <b>Select an iPod</b>; with several iPods, choose one there."))
           + li(QT_TRANSLATE_NOOP("HelpWindow", "Tick what you want in the lists: an artist ticks all of its albums, "
                                                "an album all of its songs. The tabs show all files, audio only or "
                                                "video only; <b>Search</b> (Ctrl+F) narrows the lists to what "
                                                "matches its text, and <b>Clear</b> brings the whole library back."))
           + li(QT_TRANSLATE_NOOP("HelpWindow", "Choose the <b>Destination</b> folder, how the copies are sorted into "
                                                "folders (<b>Sort by Folders</b>) and what their file names hold "
                                                "(<b>Include in Filename</b>)."))
           + li(QT_TRANSLATE_NOOP("HelpWindow", "Press <b>Copy to Destination</b> (Ctrl+Return). The same button "
                                                "cancels a copy that is running."))
           + QStringLiteral("</ol>")
           + p(QT_TRANSLATE_NOOP("HelpWindow", "A right click on a song offers a preview. <b>Save playlists</b> also "
                                               "writes the iPod's playlists as M3U8 files; <b>Write tags</b> writes "
                                               "the iPod's song information and covers into the copied files."))
           + h3(QT_TRANSLATE_NOOP("HelpWindow", "Which iPods work"))
           + p(QT_TRANSLATE_NOOP("HelpWindow", "Every iPod that mounts as a USB drive: the iPod classic, nano, mini "
                                               "and shuffle, and the earlier iPods with a click wheel. An iPhone or an "
                                               "iPod touch does not mount as a drive and cannot be read."))
           + h3(QT_TRANSLATE_NOOP("HelpWindow", "&ldquo;No compatible iPod detected.&rdquo;")) + QStringLiteral("<ul>")
           + li(QT_TRANSLATE_NOOP("HelpWindow", "Check that the iPod is connected and shows up as a drive in the file "
                                                "manager. If it is listed there but not opened, open it once: Quillet "
                                                "sees it when it is mounted."))
           + li(QT_TRANSLATE_NOOP("HelpWindow", "If it does not show up at all, turn on <i>Enable disk use</i> for it "
                                                "in iTunes or Finder on the computer it syncs with, and try another "
                                                "cable or port."))
           + li(QT_TRANSLATE_NOOP("HelpWindow", "An iPod formatted on a Mac (HFS+) needs the system's HFS+ support to "
                                                "be mounted."))
           + li(QT_TRANSLATE_NOOP("HelpWindow", "A copy of an iPod in a folder, or an iPod mounted elsewhere, opens "
                                                "with <tt>quillet FOLDER</tt> or <tt>quillet --device FOLDER</tt>."))
           + QStringLiteral("</ul>") + h3(QT_TRANSLATE_NOOP("HelpWindow", "&ldquo;Error loading iPod.&rdquo;"))
           + p(QT_TRANSLATE_NOOP("HelpWindow", "The iPod went away while it was read, or its music database is "
                                               "missing. Plug it in again and choose it once more."));
}

// Qt::Window makes this a separate top-level window; without it, a widget with a parent is drawn
// inside that parent. The window starts empty and hidden, so the caller fills it with setHtml and
// shows it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Quillet Help"));
    setAttribute(Qt::WA_DeleteOnClose, false);  // kept, and shown again where it was left
    // Owned by this widget as its child, so it needs no delete. setHtml and plainText use the
    // pointer without a check and rely on it being set here.
    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setAccessibleName(tr("Help"));
    // A web link opens in the desktop's browser; otherwise the text browser would try to load the
    // address itself in place of the help.
    txtHelp->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    // The browser fills the window to its edges instead of sitting inside the style's default
    // margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtHelp);
    // Only the starting size: the user can change it.
    resize(560, 520);
}

// Replaces the whole text, so it can be called again on the same window.
void HelpWindow::setHtml(const QString& html)
{
    txtHelp->setHtml(html);
}

// Read back from the parsed document, not from the HTML passed in: "<b>Search</b> (Ctrl+F)" comes
// out as "Search (Ctrl+F)", and &ldquo; as the quotation mark itself. Empty until setHtml has been
// called.
QString HelpWindow::plainText() const
{
    return txtHelp->toPlainText();
}

}  // namespace quillet
