// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "device/ipod_chooser.h"

#include "browser/browser.h"
#include "device/device_watcher.h"
#include "device/library_load.h"
#include "device/volume_source.h"
#include "library/library_tree.h"
#include "library/prompter.h"
#include "library/translated.h"

#include <QCoreApplication>

namespace quillet {

QString unmountedEntryText(const QString& label)
{
    return QCoreApplication::translate("IPodChooser", "%1 (not mounted)").arg(label);
}

IPodChooser::IPodChooser(const DeviceControls& controls, StatusLinePort& lblMessage, MousePointerPort& mousePointer,
                         VolumeSource& volumes, Library& library, Browser& browser, ReaderHost& readerHost,
                         Prompter& prompter)
    : m_c(controls), m_lblMessage(lblMessage), m_mousePointer(mousePointer), m_volumes(volumes), m_library(library),
      m_browser(browser), m_readerHost(readerHost), m_prompter(prompter)
{
    m_c.Combo1.setNotifications([this] { Combo1_Click(); });
}

void IPodChooser::watch(DeviceWatcher& watcher, EnableablePort& cmdEject)
{
    m_watcher = &watcher;
    m_cmdEject = &cmdEject;
    m_watcher->setChangeHandler([this] { devicesChanged(); });
    updateEject();
}

void IPodChooser::Combo1_DropDown()
{
    m_scanning = true;
    m_c.Combo1.clear();
    m_entries = findIPods(m_volumes);
    if (m_watcher) {
        for (IPodEntry& entry : m_entries)
            entry.device = m_watcher->deviceAt(entry.root);
        for (const UnmountedIPod& device : m_watcher->unmountedIPods())
            m_entries.push_back(IPodEntry{unmountedEntryText(device.label), QString(), device.device, false});
    }
    for (const IPodEntry& entry : m_entries)
        m_c.Combo1.addEntry(entry.text, entry.root);

    // The loaded iPod stays selected while it is listed; Scanning keeps that from reloading it.
    int loaded = -1;
    if (!m_loadedEntry.isEmpty())
        for (int i = 0; i < m_c.Combo1.count(); ++i)
            if (m_c.Combo1.entryText(i) == m_loadedEntry) {
                loaded = i;
                break;
            }
    m_c.Combo1.setCurrentIndex(loaded);

    if (m_c.Combo1.currentIndex() < 0) {
        // The loaded iPod is gone (or nothing was loaded): nothing of it may stay on screen.
        m_loadedEntry.clear();
        // End the search first: emptying the search box while a text search is in force would
        // otherwise end it through the box's change notification, which refills the lists
        // with the vanished iPod's library.
        m_browser.resetForLoad();
        m_browser.emptyView();  // leaves the tabs inert until a load succeeds
    }

    if (m_c.Combo1.count() == 0) {
        // A removal just told stays on the line while the rescan waits for the next iPod.
        m_lblMessage.setText(m_keptStatus.isEmpty() ? translated("IPodChooser", kNoCompatibleIPod) : m_keptStatus);
        m_c.timScan.setEnabled(true);
    } else {
        m_keptStatus.clear();
        m_c.timScan.setEnabled(false);
    }
    m_scanning = false;
    updateEject();
}

int IPodChooser::firstMountedEntry() const
{
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        if (isMountedEntry(i))
            return i;
    return -1;
}

bool IPodChooser::isMountedEntry(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_entries.size() && m_entries[static_cast<size_t>(index)].mounted
           && index < m_c.Combo1.count();
}

void IPodChooser::timScan_Timer()
{
    // The window handles its events while songs are read from their files: a tick then waits
    // for the next, the load in progress is not to be rebuilt under it.
    if (m_loading)
        return;
    Combo1_DropDown();
    m_c.Combo1.repaintNow();
    if (firstMountedEntry() < 0)
        return;
    m_c.Combo1.setCurrentIndex(firstMountedEntry());  // runs Combo1_Click, which loads the iPod
    // A failed load rescans, and the list may have emptied meanwhile.
    m_scanning = true;
    if (firstMountedEntry() >= 0)
        m_c.Combo1.setCurrentIndex(firstMountedEntry());
    m_scanning = false;
}

void IPodChooser::Combo1_Click()
{
    if (m_scanning || m_loading)
        return;
    const int index = m_c.Combo1.currentIndex();
    const QString text = index >= 0 ? m_c.Combo1.entryText(index) : QString();
    const QString root = index >= 0 ? m_c.Combo1.entryRoot(index) : QString();

    if (index >= 0 && static_cast<size_t>(index) < m_entries.size() && !m_entries[static_cast<size_t>(index)].mounted) {
        const IPodEntry entry = m_entries[static_cast<size_t>(index)];
        mountAndLoad(entry);
        return;
    }

    if (text == m_loadedEntry) {
        // The loaded iPod chosen again: nothing is reloaded, the ticks stay; only make sure
        // it is still there.
        if (!text.isEmpty() && !isIPod(root))
            loadFailure();
        return;
    }

    m_loadedEntry = text;
    m_browser.resetForLoad();
    if (!isIPod(root)) {
        if (!text.isEmpty())
            loadFailure();
        updateEject();
        return;
    }

    m_mousePointer.setBusy(true);
    // The reader replaces the tree at its first track; one that stops before then must not leave
    // the previous iPod's tree behind.
    m_library.Artists.clear();
    m_library.TrackCount = 0;
    m_library.TotalSize = 0;
    // The window always looks for the songs the database does not list: a crashed sync leaves
    // them behind, and a healthy iPod pays only for the listing of its Music folders.
    LoadRequest request;
    request.fromFiles = m_fromFiles;
    request.unlisted = true;
    m_loading = true;
    const LibraryLoadReport report = loadIPodLibrary(root, m_library, m_readerHost, request);
    m_loading = false;
    if (report.result == LibraryLoadResult::MissingDatabase) {
        // The iPod's files vanished between the check above and the read.
        m_mousePointer.setBusy(false);
        loadFailure();
        return;
    }
    m_browser.showLoadedLibrary();
    if (!report.notice.isEmpty() && m_library.TrackCount > 0)
        m_lblMessage.setText(report.notice);
    m_mousePointer.setBusy(false);
    updateEject();
    // A device that came or went while the library was read.
    if (m_changePending)
        devicesChanged();
}

void IPodChooser::mountAndLoad(const IPodEntry& entry)
{
    if (!m_watcher)
        return;
    m_mousePointer.setBusy(true);
    const MountResult mounted = m_watcher->mount(entry.device);
    m_mousePointer.setBusy(false);
    if (mounted.error) {
        m_prompter.message(mounted.error.description, MessageIcon::Critical, MessageButtons::Ok, kTitleError);
        Combo1_DropDown();  // the list as it is; the loaded iPod, if any, stays selected
        return;
    }
    Combo1_DropDown();
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].mounted && m_entries[i].root == mounted.root) {
            m_c.Combo1.setCurrentIndex(static_cast<int>(i));  // loads it
            return;
        }
    // Mounted, but what it holds is no iPod the chooser can read.
    if (!m_c.window.isActiveWindow())
        m_c.window.flash();
    m_prompter.message(translated("LibraryLoad", kErrorLoadingIPod), MessageIcon::Critical, MessageButtons::Ok,
                       kTitleError);
}

void IPodChooser::loadFailure()
{
    if (!m_c.window.isActiveWindow())
        m_c.window.flash();
    m_prompter.message(translated("LibraryLoad", kErrorLoadingIPod), MessageIcon::Critical, MessageButtons::Ok,
                       kTitleError);
    // LoadedEntry still names the vanished iPod, so the rescan does not find it and empties the view.
    Combo1_DropDown();
}

bool IPodChooser::busy() const
{
    return m_runGoingOn || m_loading || m_library.Loading;
}

void IPodChooser::devicesChanged()
{
    if (busy()) {
        // The run notices a vanished iPod through its own files; the lists empty once it ends.
        m_changePending = true;
        return;
    }
    m_changePending = false;
    const bool hadLoaded = !m_loadedEntry.isEmpty();
    // While the timer waits for an iPod the change is its tick, come early: the first iPod
    // found is loaded. Otherwise the list is brought up to date, the loaded iPod kept.
    if (m_c.timScan.isEnabled())
        timScan_Timer();
    else
        Combo1_DropDown();
    if (hadLoaded && m_loadedEntry.isEmpty())
        tellStatus(translated("IPodChooser", kIPodRemoved));
}

void IPodChooser::setRunGoingOn(bool going)
{
    m_runGoingOn = going;
    updateEject();
    if (!going && m_changePending)
        devicesChanged();
}

const IPodEntry* IPodChooser::loadedEntryRecord() const
{
    if (m_loadedEntry.isEmpty())
        return nullptr;
    const int index = m_c.Combo1.currentIndex();
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return nullptr;
    const IPodEntry& entry = m_entries[static_cast<size_t>(index)];
    return entry.text == m_loadedEntry ? &entry : nullptr;
}

void IPodChooser::updateEject()
{
    if (!m_cmdEject)
        return;
    const IPodEntry* loaded = loadedEntryRecord();
    m_cmdEject->setEnabled(!m_runGoingOn && m_watcher && loaded && !loaded->device.isEmpty());
}

void IPodChooser::cmdEject_Click()
{
    const IPodEntry* loaded = loadedEntryRecord();
    if (busy() || !m_watcher || !loaded || loaded->device.isEmpty())
        return;
    const QString device = loaded->device;
    m_mousePointer.setBusy(true);
    const Error error = m_watcher->eject(device);
    m_mousePointer.setBusy(false);
    if (error) {
        m_prompter.message(error.description, MessageIcon::Critical, MessageButtons::Ok, kTitleError);
        updateEject();
        return;
    }
    // Gone from the mount table: the lists empty and the rescan waits for the next iPod.
    m_loadedEntry.clear();
    Combo1_DropDown();
    tellStatus(translated("IPodChooser", kSafeToUnplug));
}

void IPodChooser::tellStatus(const QString& text)
{
    m_lblMessage.setText(text);
    // Kept while nothing is listed; an iPod listed ends it.
    if (m_c.Combo1.count() == 0)
        m_keptStatus = text;
}

}  // namespace quillet
