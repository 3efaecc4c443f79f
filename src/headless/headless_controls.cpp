// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "headless/headless_controls.h"

namespace quillet {

// Gathers the struct's own controls into the sets a Browser and a CopyRun take, with the status
// line, progress bar and event pump going into both.
BrowserControls HeadlessControls::browserControls()
{
    return BrowserControls{lstArtists, lstAlbums, lstSongs,   tbsFilter, txtSearch,   cmdSearch,    cmdClear,
                           cmdCopy,    Picture2,  lblMessage, prgCopy,   lblFullName, mousePointer, eventPump};
}

CopyControls HeadlessControls::copyControls(Prompter& prompter, OverwriteAsker& overwrite, VolumeSpacePort* volumeSpace)
{
    // Without a volumeSpace from the caller, the struct's own volumes member answers.
    return CopyControls{window,    txtDestination, lblMessage, prgCopy,
                        eventPump, prompter,       overwrite,  volumeSpace ? *volumeSpace : volumes};
}

}  // namespace quillet
