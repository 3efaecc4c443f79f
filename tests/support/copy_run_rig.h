// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// What a copy run over real files needs around it, for the copy tests: an iPod folder and a
// destination, a library tree, headless controls, and the fakes that answer the run.

#include "browser/browser.h"
#include "copy/copy_run.h"
#include "headless/headless_controls.h"
#include "library/library_tree.h"

#include "support/endless_volume.h"
#include "support/recording_prompter.h"
#include "support/scripted_overwrite_asker.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quillet::test {

/// Adds a track to `library` under `artist` and `album` (each added when new), its file written
/// under `root` as iPod_Control/Music/F<nn>/T<n>.<ext> (n counting the tracks, spread over three
/// folders) holding `content`; a song (kind 1) of that size.
TrackRecord& addTrackWithFile(Library& library, const QString& root, const QString& artist, const QString& album,
                              const QString& title, qint32 number, const QByteArray& content,
                              const QString& ext = QStringLiteral("mp3"));

/// What a copy run over real files works with: a scratch folder holding the iPod folder `root`
/// and the destination `dest` (made, empty), the library tree the test fills, headless controls
/// whose window names `root` and whose destination box names `dest`, the options the test gives
/// the run, a prompter that answers OK, a scripted overwrite asker and a volume with room for
/// anything. The browser and the run are
/// made when the test asks for them; declared last, the run goes first.
class CopyRunRig {
  public:
    CopyRunRig();
    CopyRunRig(const CopyRunRig&) = delete;
    CopyRunRig& operator=(const CopyRunRig&) = delete;

    /// Shows the library and ticks everything through the artist list's All row, then makes the run.
    void showAndTickAll();
    /// Makes a new run over the library and the browser shown.
    void makeRun();

    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/ipod");
    QString dest = dir.path() + QStringLiteral("/dest");
    Library library;
    HeadlessControls controls;
    CopyOptions options;
    RecordingPrompter prompter;
    ScriptedOverwriteAsker asker;
    EndlessVolume volume;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<CopyRun> run;
};

}  // namespace quillet::test
