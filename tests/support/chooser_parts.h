// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "browser/browser.h"
#include "device/ipod_chooser.h"
#include "library/library_tree.h"
#include "support/fake_browser_controls.h"
#include "support/fake_device_controls.h"
#include "support/itunesdb_writer.h"
#include "support/recording_prompter.h"
#include "support/recording_reader_host.h"

#include <QLocale>
#include <QString>

namespace quillet::test {

/// What the device tests make an iPod chooser of, but for the volumes: the window's recording
/// controls, an empty library with its browser (sorting as in en_US), a reader host and a
/// prompter. A fixture derives from it and makes its chooser with chooserOver().
struct ChooserParts {
    FakeDeviceWindow device;
    FakeBrowserWindow window;
    FakeEnableable cmdEject;
    Library library;
    RecordingReaderHost host;
    RecordingPrompter prompter;
    Browser browser{library, window.controls(), QLocale(QLocale::English, QLocale::UnitedStates)};

    /// A chooser over these parts that lists the iPods among `volumes` (not owned).
    IPodChooser chooserOver(VolumeSource& volumes)
    {
        return IPodChooser(device.controls(), window.lblMessage, window.mousePointer, volumes, library, browser, host,
                           prompter);
    }
};

/// The one song of the iPods these tests plug in: `title` by "Artist" on "Album", a small MP3.
inline ITunesTrack pluggedSong(const QString& title)
{
    ITunesTrack t;
    t.artist = QStringLiteral("Artist");
    t.album = QStringLiteral("Album");
    t.title = title;
    t.kind = QStringLiteral("MPEG audio file");
    t.fileSize = 1000;
    t.location = musicLocation(1, title + QStringLiteral(".mp3"));
    return t;
}

}  // namespace quillet::test
