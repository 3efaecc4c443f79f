// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/copy_window_adapter.h"

#include "library/prompter.h"
#include "library/translated.h"
#include "ui/accessible_names.h"
#include "ui/desktop_notifier.h"
#include "ui/device_combo_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <initializer_list>

namespace quillet {

// Passes the copy run's requests on to the window and its widgets. The one thing remembered here
// is the run's caption for the Copy button, kept untranslated so that reading it back gives what
// was set, whatever language the button shows. Until a caption is set, or after an empty one, the
// button's own text is returned.
QString Form1::CopyWindowAdapter::copyButtonCaption() const
{
    return m_caption.isEmpty() ? m_w.cmdCopy->text() : m_caption;
}

void Form1::CopyWindowAdapter::setCopyButtonCaption(const QString& caption)
{
    // The run knows its captions by their English text; the button shows them translated.
    m_caption = caption;
    const QString shown = translated("CopyRun", caption);
    m_w.cmdCopy->setText(shown);
    m_w.cmdCopy->setAccessibleName(withoutMnemonic(shown));  // "Cancel" during a run
}

void Form1::CopyWindowAdapter::setCopyControlsEnabled(bool enabled)
{
    // The Copy button is left out, so it can still be clicked as "Cancel" while these are
    // disabled. All get the same state; what each had before is not remembered.
    for (QWidget* w : std::initializer_list<QWidget*>{m_w.Combo1, m_w.chkArtist, m_w.chkAlbum, m_w.chkGenre,
                                                      m_w.chkArtistName, m_w.chkAlbumName, m_w.chkTrackNum,
                                                      m_w.txtDestination, m_w.cmdBrowse, m_w.chkSavePlaylists,
                                                      m_w.chkWriteTags, m_w.frmDP, m_w.frmTN, m_w.frmDestination})
        w->setEnabled(enabled);
}

QString Form1::CopyWindowAdapter::deviceRoot() const
{
    return m_w.loadedRoot();
}
bool Form1::CopyWindowAdapter::isMinimized() const
{
    return m_w.isMinimized();
}
void Form1::CopyWindowAdapter::setWindowCaption(const QString& caption)
{
    m_w.setWindowTitle(caption);
}
void Form1::CopyWindowAdapter::repaintWindow()
{
    m_w.repaint();
}
bool Form1::CopyWindowAdapter::isActiveWindow() const
{
    return QApplication::activeWindow() == &m_w;
}
void Form1::CopyWindowAdapter::flashWindow()
{
    QApplication::alert(&m_w);
}
void Form1::CopyWindowAdapter::unloadWindow()
{
    m_w.close();
}
void Form1::CopyWindowAdapter::openFolder(const QString& folder)
{
    m_w.openFolderInFileManager(folder);
}
void Form1::CopyWindowAdapter::notifyDesktop(const QString& text)
{
    m_w.m_notifier->notify(kTitleQuillet, text);
}

void Form1::CopyWindowAdapter::waitForAWhile(int milliseconds)
{
    // A nested event loop rather than a sleep: clicks, repaints and timers are still handled, so
    // the window's state may have changed on return. Even at 0 ms the quit arrives only once
    // exec() is running.
    QEventLoop wait;
    QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
    wait.exec();
}

}  // namespace quillet
