// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "ui/window_menu_bar.h"

#include "library/translated.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

namespace quillet {
namespace {

// Builds the menu bar and keeps its items in step with the window's controls. The constructor
// creates the menus and items, wires some of them to a control, and last installs this object as
// event filter on the four controls. From then on state flows from control to item through
// followControls, and a triggered item acts on its control in return. The controls are used
// unchecked from the constructor on, so all four pointers and the copying function must be set
// beforehand.
QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& keys = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(keys);
    return action;
}

QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

}  // namespace

WindowMenuBar::WindowMenuBar(QWidget& window, Controls controls) : QObject(&window), m_c(std::move(controls))
{
    bar = new QMenuBar(&window);
    bar->setObjectName(QStringLiteral("mnuBar"));
    // Always drawn in the window: the layout places the controls under it, and a global menu of
    // the desktop would leave that strip empty.
    bar->setNativeMenuBar(false);

    mnuFile = addMenu(bar, QStringLiteral("mnuFile"), tr("&File"));
    actCopy = addItem(mnuFile, QStringLiteral("actCopy"), translated("WindowMenuBar", kCopyToDestinationItem),
                      QKeySequence(Qt::CTRL | Qt::Key_Return));
    actOpenDestination = addItem(mnuFile, QStringLiteral("actOpenDestination"), tr("&Open Destination Folder"));
    actEject = addItem(mnuFile, QStringLiteral("actEject"), tr("&Eject iPod"));
    mnuFile->addSeparator();
    actQuit = addItem(mnuFile, QStringLiteral("actQuit"), tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    mnuEdit = addMenu(bar, QStringLiteral("mnuEdit"), tr("&Edit"));
    actFind = addItem(mnuEdit, QStringLiteral("actFind"), tr("&Find"), QKeySequence(Qt::CTRL | Qt::Key_F));

    mnuView = addMenu(bar, QStringLiteral("mnuView"), tr("&View"));

    mnuHelp = addMenu(bar, QStringLiteral("mnuHelp"), tr("&Help"));
    actHelp = addItem(mnuHelp, QStringLiteral("actHelp"), tr("Quillet &Help"), QKeySequence(Qt::Key_F1));
    actAbout = addItem(mnuHelp, QStringLiteral("actAbout"), tr("&About Quillet"));

    // The Copy button's own handler runs, whatever its caption: Cancel during a run.
    connect(actCopy, &QAction::triggered, this, [this] { m_c.cmdCopy->click(); });
    // click() does nothing on a disabled button, so a stale item cannot start what its button
    // would refuse.
    connect(actEject, &QAction::triggered, this, [this] { m_c.cmdEject->click(); });
    connect(actFind, &QAction::triggered, this, [this] {
        m_c.txtSearch->setFocus(Qt::ShortcutFocusReason);
        m_c.txtSearch->selectAll();
    });
    connect(actQuit, &QAction::triggered, &window, &QWidget::close);
    connect(m_c.txtDestination, &QLineEdit::textChanged, this, [this] { followControls(); });
    // Nothing announces a change of copying(), so the caption is read afresh just before the menu
    // shows it.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { followControls(); });
    // QWidget has no signal for a change of its enabled state, hence the filter. Qt sends the
    // event also when a disabled parent greys the control.
    for (QWidget* control : {static_cast<QWidget*>(m_c.cmdCopy), static_cast<QWidget*>(m_c.cmdEject),
                             static_cast<QWidget*>(m_c.txtDestination), static_cast<QWidget*>(m_c.txtSearch)})
        control->installEventFilter(this);
    // Must come after all the items exist, since it writes to four of them.
    followControls();
}

// The size hint is valid before the bar has been laid out, when its actual height is not.
int WindowMenuBar::height() const
{
    return bar->sizeHint().height();
}

void WindowMenuBar::followControls()
{
    actCopy->setEnabled(m_c.cmdCopy->isEnabled());
    // During a run the button is Cancel, and so is the item that presses it.
    actCopy->setText(m_c.copying() ? m_c.cmdCopy->text() : translated("WindowMenuBar", kCopyToDestinationItem));
    // The only item that needs more than its control's enabled state: an empty destination greys
    // it too, which is why textChanged is connected.
    actOpenDestination->setEnabled(m_c.txtDestination->isEnabled() && !m_c.txtDestination->text().isEmpty());
    actEject->setEnabled(m_c.cmdEject->isEnabled());
    actFind->setEnabled(m_c.txtSearch->isEnabled());
}

// Any of the controls changing refreshes all items. The event is passed on, so the control still
// handles it.
bool WindowMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        followControls();
    return QObject::eventFilter(watched, event);
}

}  // namespace quillet
