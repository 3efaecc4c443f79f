// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

namespace quillet {

/// The main window's menu bar: File, Edit, View and Help, with their shortcuts. An item that
/// stands for a control of the window is enabled exactly while that control is, following it as
/// it changes, and does what the control does: Copy to Destination presses the Copy button
/// (Cancel during a run), Eject iPod presses the Eject button, Find goes to the search box. Items
/// that need more of the window (Open Destination Folder, the help, the About box) are connected
/// by the window; Quit
/// closes the window as its close box does. The View menu is left for the song list's columns.
/// The bar and its menus are children of the window.
class WindowMenuBar : public QObject {
    Q_OBJECT
  public:
    /// The window's controls the items stand for. `copying` tells whether a copy run is going on.
    struct Controls {
        QPushButton* cmdCopy = nullptr;
        QPushButton* cmdEject = nullptr;
        QLineEdit* txtDestination = nullptr;
        QLineEdit* txtSearch = nullptr;
        std::function<bool()> copying;
    };

    WindowMenuBar(QWidget& window, Controls controls);

    /// The bar's height: the window's controls lie below it.
    int height() const;
    /// Makes every item's state and caption follow its control now.
    void followControls();

    QMenuBar* bar;
    QMenu* mnuFile;
    QMenu* mnuEdit;
    QMenu* mnuView;
    QMenu* mnuHelp;
    QAction* actCopy;
    QAction* actOpenDestination;
    QAction* actEject;
    QAction* actQuit;
    QAction* actFind;
    QAction* actHelp;
    QAction* actAbout;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Controls m_c;
};

/// The menu's caption of Copy to Destination while no run is going on.
inline const QString kCopyToDestinationItem =
    QStringLiteral(QT_TRANSLATE_NOOP("WindowMenuBar", "&Copy to Destination"));

}  // namespace quillet
