// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The window over the named folders alone (quillet --no-scan --device PATH) on a machine where an
// iPod is mounted under /media: the chooser offers only the named folder and the window loads it,
// where the ordinary source offers the mounted iPod first and loads that one.

#include "window_fixture.h"

#include "support/media_mount.h"
#include "support/qt_printers.h"

#include "device/system_volume_source.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTest>

namespace quillet::test {
namespace {

class NamedFoldersOnlyTest : public WindowTest {};

/// The texts of the chooser's entries.
QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

TEST_F(NamedFoldersOnlyTest, AnIPodMountedUnderMediaIsNeitherOfferedNorLoaded)
{
    MediaMount mount;
    if (!mount.ok())
        GTEST_SKIP() << qPrintable(mount.reason());
    const QString name = mount.name();
    const QString mountPoint = mount.mountPoint();
    ASSERT_TRUE(writeOneSongIPod(mountPoint));                 // the plugged-in iPod: one song by "Artist"
    ASSERT_TRUE(writeIPodFolder(ipodRoot(), smallLibrary()));  // the named one: Alpha Band and Beta
    const QString namedEntry = QLatin1Char('(') + ipodRoot() + QStringLiteral(") ") + QFileInfo(ipodRoot()).fileName();
    const QString mountedEntry = QLatin1Char('(') + mountPoint + QStringLiteral(") ") + name;

    struct Case {
        const char* what;
        bool namedOnly;
    };
    for (const Case c : {Case{"the ordinary source", false}, Case{"the named folders alone", true}}) {
        SystemVolumeSource source =
            c.namedOnly ? SystemVolumeSource::namedFoldersOnly({ipodRoot()}) : SystemVolumeSource({ipodRoot()});
        window = std::make_unique<Form1>(source, &prompter, &overwrite);
        window->Form_Load();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->startUpLoadPending(); }, 60000)) << c.what;
        const QStringList offered = entries(window->Combo1);
        if (c.namedOnly) {
            EXPECT_EQ(offered.join(u'|'), namedEntry) << c.what;
            EXPECT_EQ(window->Combo1->currentIndex(), 0) << c.what;
            EXPECT_EQ(rows(window->lstArtists).join(u'|'), QStringLiteral("All (2 Artists)|Alpha Band|Beta")) << c.what;
            EXPECT_EQ(window->library().TrackCount, 5) << c.what;
        } else {
            // Mounted volumes come first in the chooser and the first entry is loaded.
            ASSERT_TRUE(offered.contains(mountedEntry)) << c.what << ": " << qPrintable(offered.join(u'|'));
            EXPECT_EQ(offered.last(), namedEntry) << c.what;
            EXPECT_NE(window->Combo1->currentText(), namedEntry) << c.what;
            EXPECT_NE(window->library().TrackCount, 5) << c.what;
        }
        finish();
    }
    EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
}  // namespace quillet::test
