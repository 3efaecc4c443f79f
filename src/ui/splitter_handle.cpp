// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/splitter_handle.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace quillet {

SplitterHandle::SplitterHandle(int index, QWidget* parent) : QWidget(parent), m_index(index)
{
    setObjectName(QStringLiteral("Handle%1").arg(index));
    setAccessibleName(index == 0 ? QCoreApplication::translate("SplitterHandle", "Boundary between artists and albums")
                                 : QCoreApplication::translate("SplitterHandle", "Boundary between albums and songs"));
    setCursor(Qt::SizeHorCursor);
    // Without this the strip would not paint the Window colour that setColour() puts in its
    // palette.
    setAutoFillBackground(true);
    setColour(layout::HandleColour::ButtonFace);
}

void SplitterHandle::setColour(layout::HandleColour colour)
{
    // Only the Window role changes; Shadow and Button keep their colours, so the handle can be
    // switched back and forth.
    QPalette p = palette();
    p.setColor(QPalette::Window,
               colour == layout::HandleColour::DarkShadow ? p.color(QPalette::Shadow) : p.color(QPalette::Button));
    setPalette(p);
}

void SplitterHandle::mousePressEvent(QMouseEvent* event)
{
    // The callbacks may be left unset; calling an empty std::function would throw.
    if (event->button() == Qt::LeftButton && onPress)
        onPress(m_index);
}

void SplitterHandle::mouseMoveEvent(QMouseEvent* event)
{
    // The position counts from the handle's own left edge, not the parent's, so during a drag it
    // can be negative or beyond the strip's width. Mouse tracking is not switched on here, so
    // moves come while a button is held, whichever button it is.
    if (onMove)
        onMove(m_index, static_cast<int>(event->position().x()));
}

void SplitterHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onRelease)
        onRelease(m_index);
}

}  // namespace quillet
