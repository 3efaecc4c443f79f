// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/copy_run_rig.h"

#include "support/file_helpers.h"
#include "support/library_builder.h"

#include <QDir>
#include <QLocale>

namespace quillet::test {

TrackRecord& addTrackWithFile(Library& library, const QString& root, const QString& artist, const QString& album,
                              const QString& title, qint32 number, const QByteArray& content, const QString& ext)
{
    // With TrackCount at 4 and ext "mp3", 4 % 3 gives folder F01 and the file is T4.mp3. The count
    // is read before addTrack() is called.
    const QString path = QStringLiteral("%1/iPod_Control/Music/F%2/T%3.%4")
                             .arg(root)
                             .arg(library.TrackCount % 3, 2, 10, QLatin1Char('0'))
                             .arg(library.TrackCount)
                             .arg(ext);
    writeFile(path, content);
    TrackRecord track;
    track.Path = TrackPath(path);
    track.Title = title;
    track.TrackNumber = number;
    track.FileSize = content.size();
    track.Kind = 1;
    return addTrack(library, artist, album, track);
}

CopyRunRig::CopyRunRig()
{
    QDir().mkpath(dest);
    controls.window.root = root;
    controls.txtDestination.setText(dest);
    prompter.fallback = MessageResult::Ok;
}

// The order matters: the library is shown before its rows are ticked, and the run comes last
// because it is built over *browser.
void CopyRunRig::showAndTickAll()
{
    browser = std::make_unique<Browser>(library, controls.browserControls(),
                                        QLocale(QLocale::English, QLocale::UnitedStates));
    browser->showLoadedLibrary();
    controls.lstArtists.setCurrentRow(0);
    controls.lstArtists.setChecked(0, true);
    makeRun();
}

// Needs a browser, which showAndTickAll() makes; before that, *browser would dereference null. The
// new run is built before the old one is destroyed. The rig's options are not passed here, so a
// test hands them to the run itself.
void CopyRunRig::makeRun()
{
    run = std::make_unique<CopyRun>(library, *browser, controls.copyControls(prompter, asker, &volume));
}

}  // namespace quillet::test
