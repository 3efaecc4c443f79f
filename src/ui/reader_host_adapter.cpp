// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/reader_host_adapter.h"

#include "library/prompter.h"
#include "ui/device_combo_box.h"
#include "ui/widget_ports.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegion>

namespace quillet {

QString Form1::ReaderHostAdapter::statusText() const
{
    return m_w.lblMessage->text();
}

void Form1::ReaderHostAdapter::setStatusText(const QString& text)
{
    m_w.lblMessage->setText(text);
    if (m_w.isMinimized() && m_w.m_library.Loading)
        m_w.setWindowTitle(text);
}

void Form1::ReaderHostAdapter::setProgressMaximum(qint64 maximum)
{
    m_w.m_runProgress->setMaximum(static_cast<float>(maximum));
}

void Form1::ReaderHostAdapter::setProgressValue(qint64 value)
{
    m_w.m_runProgress->setValue(static_cast<float>(value));
}

void Form1::ReaderHostAdapter::repaintWindow()
{
    // What a reader changes is the status line and the progress bar: those two are painted
    // at once, and no more often than the eye can follow, so that the hundred steps of a
    // large load do not cost more than the load itself.
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < kPaintIntervalMs)
        return;
    m_sincePaint.start();
    // One paint for the two: each repaint() of its own paints and flushes the window.
    m_w.repaint(QRegion(m_w.lblMessage->geometry()) + m_w.prgCopy->geometry());
}

void Form1::ReaderHostAdapter::repaintDeviceList()
{
    m_w.Combo1->repaint();
}
bool Form1::ReaderHostAdapter::isMinimized() const
{
    return m_w.isMinimized();
}
void Form1::ReaderHostAdapter::setWindowCaption(const QString& caption)
{
    m_w.setWindowTitle(caption);
}

void Form1::ReaderHostAdapter::showReaderError(const QString& text)
{
    m_w.m_prompter.message(text, MessageIcon::Critical, MessageButtons::Ok, kTitleError);
}

}  // namespace quillet

namespace quillet {

void Form1::ReaderHostAdapter::pumpEvents()
{
    // Paints and the window system's requests, not the user's clicks and keys: the load is not
    // to be interrupted by a second one, and the status line and bar show how far it is.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quillet
