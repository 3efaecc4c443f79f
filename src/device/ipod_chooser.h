#pragma once

#include "device/device_ports.h"

#include <QString>

namespace quillet {

class Browser;
class Prompter;
class ReaderHost;
class VolumeSource;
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
class IPodChooser {
public:
    /// `lblMessage` and `mousePointer` are the browser's status line and pointer ports;
    /// `readerHost` shows the readers' progress and errors (the window).
    IPodChooser(const DeviceControls& controls, StatusLinePort& lblMessage, MousePointerPort& mousePointer,
                VolumeSource& volumes, Library& library, Browser& browser, ReaderHost& readerHost,
                Prompter& prompter);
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

    /// Whether the next loads read every song from its file, whatever database the iPod holds.
    void setReadFromFiles(bool fromFiles) { m_fromFiles = fromFiles; }

    /// The entry text of the iPod whose library is loaded; empty when none.
    const QString& LoadedEntry() const { return m_loadedEntry; }
    /// True while the list is rebuilt or an entry is re-selected by code; Combo1_Click then
    /// does nothing.
    bool Scanning() const { return m_scanning; }

private:
    void loadFailure();

    DeviceControls m_c;
    StatusLinePort& m_lblMessage;
    MousePointerPort& m_mousePointer;
    VolumeSource& m_volumes;
    Library& m_library;
    Browser& m_browser;
    ReaderHost& m_readerHost;
    Prompter& m_prompter;

    QString m_loadedEntry;  // LoadedEntry
    bool m_scanning = false;  // Scanning
    bool m_fromFiles = false; // setReadFromFiles
    bool m_loading = false;   // a load is running (the window may handle its events meanwhile)
};

/// The status line while the list is empty.
inline const QString kNoCompatibleIPod = QStringLiteral("No compatible iPod detected.");

}  // namespace quillet
