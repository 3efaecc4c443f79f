// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The window controls the iPod chooser drives besides the browser's (browser/browser_ports.h),
// each as a small interface. The window (src/ui) implements them over Qt widgets; tests use the
// recording fakes of tests/support/fake_device_controls.h.
//
// Events. The window calls IPodChooser::Combo1_DropDown() just before the chooser's list pops up
// (QComboBox::showPopup) and IPodChooser::timScan_Timer() on every tick of the timer
// (QTimer::timeout, 1000 ms). The chooser's selection notification is installed by IPodChooser
// through DeviceListPort::setNotifications and raised synchronously, as described there.

#include "browser/browser_ports.h"

#include <QString>

#include <functional>

namespace quillet {

/// The iPod chooser Combo1: a drop-down list without free text. Each entry has a text and the
/// root folder of the iPod it stands for. Entries are numbered from 0; -1 means "none".
class DeviceListPort {
  public:
    using SelectHandler = std::function<void()>;

    virtual ~DeviceListPort() = default;

    /// Installs the selection notification (Combo1_Click). Called once by IPodChooser. It is
    /// raised, from inside the call, whenever the program changes the selected entry (clear()
    /// of a list with a selection, setCurrentIndex() with another index), and whenever the user
    /// chooses an entry, also the one already selected (QComboBox::activated). The program
    /// writing the index it already has raises nothing.
    virtual void setNotifications(SelectHandler onSelect) = 0;

    /// Removes every entry; none is selected afterwards.
    virtual void clear() = 0;
    /// Appends an entry. The selection does not change; raises nothing.
    virtual void addEntry(const QString& text, const QString& root) = 0;
    virtual int count() const = 0;
    virtual QString entryText(int index) const = 0;
    virtual QString entryRoot(int index) const = 0;
    /// The selected entry, -1 when none (the shown text is then empty).
    virtual int currentIndex() const = 0;
    /// Selects entry `index` (0 to count() - 1), or none with -1.
    virtual void setCurrentIndex(int index) = 0;
    /// Paints the chooser at once, without waiting for the event loop.
    virtual void repaintNow() = 0;
};

/// Getting the user's attention when a load fails while they look at another window.
class AttentionPort {
  public:
    virtual ~AttentionPort() = default;
    /// Whether the main window is the active window.
    virtual bool isActiveWindow() const = 0;
    /// Flashes the main window's caption (and its task-bar button) once (QApplication::alert).
    virtual void flash() = 0;
};

/// The controls of the main window that the iPod chooser drives on its own. All references;
/// the window owns the controls and outlives the chooser.
struct DeviceControls {
    DeviceListPort& Combo1;
    EnableablePort& timScan;  // the rescan timer: enabled = running, 1000 ms
    AttentionPort& window;
};

}  // namespace quillet
