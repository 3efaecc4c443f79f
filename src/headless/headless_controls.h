// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "browser/browser_ports.h"
#include "copy/copy_ports.h"
#include "copy/copy_run.h"
#include "headless/headless_check_list.h"
#include "headless/headless_copy_window.h"
#include "headless/headless_destination_box.h"
#include "headless/headless_feedback.h"
#include "headless/headless_search_controls.h"
#include "headless/headless_widgets.h"

namespace quillet {

/// Every control a Browser and a CopyRun need, held in memory: the command line runs the copy
/// through them, and tests drive and inspect them.
struct HeadlessControls {
    HeadlessCheckList lstArtists;
    HeadlessCheckList lstAlbums;
    HeadlessCheckList lstSongs;
    HeadlessTabStrip tbsFilter;
    HeadlessSearchBox txtSearch;
    HeadlessButton cmdSearch;
    HeadlessButton cmdClear;
    HeadlessButton cmdCopy;
    HeadlessFrame Picture2;
    HeadlessStatusLine lblMessage;
    HeadlessProgressBar prgCopy;
    HeadlessFullNameLabel lblFullName;
    HeadlessMousePointer mousePointer;
    HeadlessEventPump eventPump;
    HeadlessDestinationBox txtDestination;
    HeadlessCopyWindow window;
    StorageInfoVolumeSpace volumes;

    BrowserControls browserControls();
    CopyControls copyControls(Prompter& prompter, OverwriteAsker& overwrite, VolumeSpacePort* volumeSpace = nullptr);
};

}  // namespace quillet
