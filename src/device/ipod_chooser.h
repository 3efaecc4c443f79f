// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "device/device_ports.h"
#include "device/volume_source.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace quillet {

class Browser;
class DeviceWatcher;
class Prompter;
class ReaderHost;
struct Library;

/// The iPod chooser Combo1 and what hangs on it: the rescan of the mounted volumes, the
/// once-a-second wait for an iPod while none is connected, and the load of the chosen iPod into
/// the library and the browser. Headless; the window owns the controls, the volume source, the
/// library, the browser and the prompter, all of which outlive the chooser.
///
/// The window calls Combo1_DropDown() when the chooser's list is about to open and
/// timScan_Timer() on each tick of the timer; Combo1_Click() is installed as the chooser's
/// selection notification by the constructor. Start-up runs the rescan and then selects the
/// first entry, if any, through the chooser's port, which loads it.
///
/// With a device watcher (watch()), devices that come and go are seen as they do: a change is an
/// early tick of the timer while it waits for an iPod, a rescan otherwise; when the loaded iPod
/// is gone the lists empty and the status line says so. Devices the watcher sees unmounted are
/// listed after the mounted iPods as "LABEL (not mounted)" and mounted when chosen; the loaded
/// iPod can be ejected when the watcher knows its device. Nothing changes under a copy run: a
/// change seen during one is taken up when the run has ended.
class IPodChooser {
  public:
    /// `lblMessage` and `mousePointer` are the browser's status line and pointer ports;
    /// `readerHost` shows the readers' progress and errors (the window).
    IPodChooser(const DeviceControls& controls, StatusLinePort& lblMessage, MousePointerPort& mousePointer,
                VolumeSource& volumes, Library& library, Browser& browser, ReaderHost& readerHost, Prompter& prompter);
    IPodChooser(const IPodChooser&) = delete;
    IPodChooser& operator=(const IPodChooser&) = delete;

    /// The rescan: rebuilds the list from the volume source, keeps the loaded iPod selected
    /// while it is still listed (without reloading it), empties the view when it is not, and
    /// runs the timer exactly while no iPod is listed ("No compatible iPod detected.").
    void Combo1_DropDown();
    /// The timer tick: a rescan, and the first iPod found is selected, which loads it.
    void timScan_Timer();
    /// The selection handler: loads a newly chosen iPod; for the loaded one only checks that it
    /// is still there. An iPod with nothing to read (isIPod) gives "Error loading iPod." and a rescan.
    void Combo1_Click();

    /// Hands over the device watcher and the Eject button; both outlive the chooser. Without a
    /// watcher nothing is watched, mounted or ejected, and Eject stays disabled.
    void watch(DeviceWatcher& watcher, EnableablePort& cmdEject);
    /// The watcher's change: see the class comment.
    void devicesChanged();
    /// A copy run starts (true) or has ended (false). Eject is disabled meanwhile, and changes
    /// wait for its end.
    void setRunGoingOn(bool going);
    /// The Eject button: unmounts the loaded iPod and powers its drive off, empties the lists and
    /// says it is safe to unplug; a refusal is shown as the error box the system's message.
    void cmdEject_Click();
    /// The first entry that is a mounted iPod, -1 when none: what start-up and the timer choose,
    /// so that nothing is mounted that the user did not choose.
    int firstMountedEntry() const;
    /// Whether the chooser's entry `index` is a mounted iPod (not one listed "(not mounted)").
    bool isMountedEntry(int index) const;
    /// Whether the next loads read every song from its file, whatever database the iPod holds.
    void setReadFromFiles(bool fromFiles) { m_fromFiles = fromFiles; }

    /// The entry text of the iPod whose library is loaded; empty when none.
    const QString& LoadedEntry() const { return m_loadedEntry; }
    /// True while the list is rebuilt or an entry is re-selected by code; Combo1_Click then
    /// does nothing.
    bool Scanning() const { return m_scanning; }

  private:
    void loadFailure();
    void mountAndLoad(const IPodEntry& entry);
    /// The loaded iPod's entry, null when none is loaded.
    const IPodEntry* loadedEntryRecord() const;
    void updateEject();
    bool busy() const;
    /// Writes a removal's news on the status line, kept there while the rescan waits.
    void tellStatus(const QString& text);

    DeviceControls m_c;
    StatusLinePort& m_lblMessage;
    MousePointerPort& m_mousePointer;
    VolumeSource& m_volumes;
    Library& m_library;
    Browser& m_browser;
    ReaderHost& m_readerHost;
    Prompter& m_prompter;

    QString m_loadedEntry;    // LoadedEntry
    bool m_scanning = false;  // Scanning

    DeviceWatcher* m_watcher = nullptr;
    EnableablePort* m_cmdEject = nullptr;
    std::vector<IPodEntry> m_entries;  // beside Combo1's entries, one for one
    bool m_runGoingOn = false;
    bool m_loading = false;        // a load is running (the window may handle its events meanwhile)
    bool m_changePending = false;  // a change came while busy
    QString m_keptStatus;          // a removal told on the status line, until an iPod is listed
    bool m_fromFiles = false;      // setReadFromFiles
};

/// The status line while the list is empty.
inline const QString kNoCompatibleIPod =
    QStringLiteral(QT_TRANSLATE_NOOP("IPodChooser", "No compatible iPod detected."));
/// The status line when the loaded iPod has gone (unplugged, unmounted).
inline const QString kIPodRemoved = QStringLiteral(QT_TRANSLATE_NOOP("IPodChooser", "The iPod was removed."));
/// The status line after Eject.
inline const QString kSafeToUnplug =
    QStringLiteral(QT_TRANSLATE_NOOP("IPodChooser", "It is now safe to unplug the iPod."));
/// The chooser's text for an iPod that is not mounted.
QString unmountedEntryText(const QString& label);

}  // namespace quillet
