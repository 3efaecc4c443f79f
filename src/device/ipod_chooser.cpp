#include "device/ipod_chooser.h"

#include "browser/browser.h"
#include "device/library_load.h"
#include "device/volume_source.h"
#include "library/library_tree.h"
#include "library/prompter.h"

namespace quillet {

IPodChooser::IPodChooser(const DeviceControls& controls, StatusLinePort& lblMessage,
                         MousePointerPort& mousePointer, VolumeSource& volumes, Library& library,
                         Browser& browser, ReaderHost& readerHost, Prompter& prompter)
    : m_c(controls), m_lblMessage(lblMessage), m_mousePointer(mousePointer), m_volumes(volumes),
      m_library(library), m_browser(browser), m_readerHost(readerHost), m_prompter(prompter)
{
    m_c.Combo1.setNotifications([this] { Combo1_Click(); });
}

void IPodChooser::Combo1_DropDown()
{
    m_scanning = true;
    m_c.Combo1.clear();
    for (const IPodEntry& entry : findIPods(m_volumes))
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
        m_lblMessage.setText(kNoCompatibleIPod);
        m_c.timScan.setEnabled(true);
    } else {
        m_c.timScan.setEnabled(false);
    }
    m_scanning = false;
}

void IPodChooser::timScan_Timer()
{
    // The window handles its events while songs are read from their files: a tick then waits
    // for the next, the load in progress is not to be rebuilt under it.
    if (m_loading)
        return;
    Combo1_DropDown();
    m_c.Combo1.repaintNow();
    if (m_c.Combo1.count() < 1)
        return;
    m_c.Combo1.setCurrentIndex(0);  // runs Combo1_Click, which loads the iPod
    // A failed load rescans, and the list may have emptied meanwhile.
    m_scanning = true;
    if (m_c.Combo1.count() >= 1)
        m_c.Combo1.setCurrentIndex(0);
    m_scanning = false;
}

void IPodChooser::Combo1_Click()
{
    if (m_scanning || m_loading)
        return;
    const int index = m_c.Combo1.currentIndex();
    const QString text = index >= 0 ? m_c.Combo1.entryText(index) : QString();
    const QString root = index >= 0 ? m_c.Combo1.entryRoot(index) : QString();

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
}

void IPodChooser::loadFailure()
{
    if (!m_c.window.isActiveWindow())
        m_c.window.flash();
    m_prompter.message(kErrorLoadingIPod, MessageIcon::Critical, MessageButtons::Ok, kTitleError);
    // LoadedEntry still names the vanished iPod, so the rescan does not find it and empties the view.
    Combo1_DropDown();
}

}  // namespace quillet
