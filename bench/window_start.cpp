// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// window_start ROOT: the window started on the iPod at ROOT, as `quillet --no-scan --device ROOT`
// starts (an iPod plugged into this machine is not looked at, so the iPod loaded is ROOT's), until
// its three lists are filled and painted; then it prints the rows of each list and its peak
// resident memory (KiB) and ends. One side of window_start_bench (the other is window_start_anchor).

#include "painted_lists.h"
#include "support/recording_prompter.h"

#include "device/system_volume_source.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: window_start ROOT\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;  // a first start: no stored placement
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

    quillet::SystemVolumeSource volumes =
        quillet::SystemVolumeSource::namedFoldersOnly({QDir::cleanPath(QString::fromLocal8Bit(argv[1]))});
    quillet::test::RecordingPrompter prompter;
    quillet::Form1 window(volumes, &prompter);
    // Watching from the start: the load, queued by the window's first paint, may run and the
    // filled lists be painted within one turn of the event loop.
    quillet::bench::PaintWatch watch({window.lstArtists, window.lstAlbums, window.lstSongs});
    window.Form_Load();  // shows the window; the first iPod loads after its first paint
    if (!watch.waitUntilPainted())
        return 1;
    std::printf("%d %d %d %ld\n", window.lstArtists->model()->rowCount() - 1, window.lstAlbums->model()->rowCount() - 1,
                window.lstSongs->model()->rowCount() - 1, quillet::bench::peakResidentKiB());
    return prompter.shown.empty() ? 0 : 1;
}
