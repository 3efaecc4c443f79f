// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "support/fake_volume_source.h"
#include "support/itunesdb_writer.h"
#include "support/recording_desktop.h"
#include "support/recording_prompter.h"
#include "support/scripted_overwrite_asker.h"
#include "ui/main_window.h"

#include <QDir>
#include <QListView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quillet::test {

/// A small iPod with two artists: "Alpha Band" with the album "First Light" (three songs) and
/// "Beta" with "Second" (one song) and "Clips" (one video). Every track has its media file; only
/// "Morning" and "Noon" are real sound (WAV), the others hold a line of text.
std::vector<ITunesTrack> smallLibrary();
/// A short WAV file.
QByteArray wavBytes();

/// Drives the real main window over a fake volume source, a recording prompter and a scripted
/// overwrite asker, with its settings in a folder of its own.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the small library as the iPod at ipodRoot() and lists it as a removable volume.
    void plugSmallIPod();
    /// Makes the window and runs its start-up (which loads the first iPod listed); `beforeLoad`,
    /// when given, sees the window first, as a program's main() sets it up before Form_Load.
    Form1& start(const std::function<void(Form1&)>& beforeLoad = {});
    /// Closes and destroys the window.
    void finish();

    QString ipodRoot() const { return m_ipod.path(); }
    QString destination() const { return m_dest.path(); }
    /// The window's settings group ("Settings" of Quillet/Quillet), as the test sees it.
    class Store {
      public:
        Store();
        QVariant value(const QString& key) const { return m_settings->value(key); }
        void setValue(const QString& key, const QVariant& value) { m_settings->setValue(key, value); }
        QString fileName() const { return m_settings->fileName(); }
        QSettings* operator->() { return m_settings.get(); }

      private:
        std::unique_ptr<QSettings> m_settings;
    };
    Store store() const { return Store(); }

    /// The row texts of a list.
    static QStringList rows(const QAbstractItemView* list);
    /// A user's left click on the text of `row`.
    static void clickRow(QAbstractItemView* list, int row);
    /// A user's left click on the check box of `row`.
    static void clickCheck(QAbstractItemView* list, int row);
    static bool ticked(const QAbstractItemView* list, int row);
    /// Waits (up to a minute) until the preview's player has opened its file or given up on it,
    /// so that what the opening says (an error box, or none) has been said; false on time-out.
    static bool waitForThePlayer(PreviewWindow& preview);
    /// Every file under `folder` that is not hidden, relative, sorted.
    static QStringList filesUnder(const QString& folder);

    FakeVolumeSource volumes;
    RecordingPrompter prompter;
    ScriptedOverwriteAsker overwrite;
    RecordingDesktop desktop;  // the folders opened, the help and the About box
    std::unique_ptr<Form1> window;

  private:
    QTemporaryDir m_ipod;
    QTemporaryDir m_dest;
    QTemporaryDir m_settings;
    QTemporaryDir m_cache;  // XDG_CACHE_HOME: what is read from the songs' tags is kept here
    QByteArray m_oldCache;
};

}  // namespace quillet::test
