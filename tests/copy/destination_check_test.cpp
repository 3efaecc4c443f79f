// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/destination_check.h"

#include "support/fake_destination_box.h"
#include "support/recording_prompter.h"
#include "support/scoped_mount.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quillet {
namespace {

using test::FakeDestinationBox;
using test::RecordingPrompter;

struct Fixture {
    QTemporaryDir dir;
    FakeDestinationBox box;
    RecordingPrompter prompter;
    DestinationCheck check;

    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

TEST(DestinationCheck, StopsWithTheMessagesOfBadDestinations)
{
    struct Case {
        const char* name;
        QString text;
        const char* message;
        MessageIcon icon;
        const char* title;
        int focus;
        int selectAll;
    };
    Fixture f;
    QFile file(f.path("a-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const Case cases[] = {
        {"empty", QString(), "Please specify a destination path.", MessageIcon::Exclamation, "Quillet", 1, 0},
        {"spaces", QStringLiteral("   "), "Invalid destination path.", MessageIcon::Exclamation, "Quillet", 1, 1},
        {"relative name", QStringLiteral("music"), "Invalid destination path.", MessageIcon::Exclamation, "Quillet", 1,
         1},
        {"name too long", f.path(QString(300, u'n')), "Invalid destination path.", MessageIcon::Exclamation, "Quillet",
         1, 1},
        {"under a file", f.path("a-file/sub"), "Unable to create folder.", MessageIcon::Critical, "Error", 0, 0},
        {"is a file", f.path("a-file"), "Unable to create folder.", MessageIcon::Critical, "Error", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.box.boxText = c.text;
        f.box.focusCount = f.box.selectAllCount = 0;
        f.prompter.shown.clear();
        const auto result = f.check.check(f.box, f.prompter);
        EXPECT_FALSE(result.passed);
        EXPECT_FALSE(result.error);
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        EXPECT_EQ(f.prompter.shown[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(f.prompter.shown[0].icon, c.icon);
        EXPECT_EQ(f.prompter.shown[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(f.prompter.shown[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(f.box.focusCount, c.focus);
        EXPECT_EQ(f.box.selectAllCount, c.selectAll);
        EXPECT_FALSE(f.check.CreateError);
        EXPECT_EQ(f.entries(), QStringList{"a-file"});  // the trial left nothing behind
    }
}

TEST(DestinationCheck, TrialCreatesAndRemovesMissingLevelsThenAsks)
{
    Fixture f;
    const QString target = f.path("one/two");
    f.box.boxText = target;
    f.prompter.responder = [&](const RecordingPrompter::Shown&) -> std::optional<MessageResult> {
        EXPECT_FALSE(QFileInfo::exists(f.path("one")));  // the trial is gone before the question
        return std::nullopt;
    };
    f.prompter.answers = {MessageResult::Cancel};
    EXPECT_FALSE(f.check.check(f.box, f.prompter).passed);
    ASSERT_EQ(f.prompter.texts(), QStringList{"Destination folder does not exist. Create?"});
    EXPECT_EQ(f.prompter.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(f.prompter.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(f.prompter.shown[0].title, kTitleQuillet);
    EXPECT_TRUE(f.entries().isEmpty());
    EXPECT_TRUE(f.check.TrialFolder.isEmpty());

    f.prompter.answers = {MessageResult::Ok};
    EXPECT_TRUE(f.check.check(f.box, f.prompter).passed);
    EXPECT_TRUE(QFileInfo(target).isDir());

    // Now it exists: no trial, no question.
    f.prompter.shown.clear();
    EXPECT_TRUE(f.check.check(f.box, f.prompter).passed);
    EXPECT_TRUE(f.prompter.shown.empty());
}

TEST(DestinationCheck, ValidatePathNamesTheHighestNewFolder)
{
    Fixture f;
    EXPECT_TRUE(f.check.ValidatePath(f.path("a/b/c/")));
    EXPECT_EQ(f.check.TrialFolder, f.path("a"));
    EXPECT_TRUE(QFileInfo(f.path("a/b/c")).isDir());
}

TEST(DestinationCheck, ReadOnlyVolumeGivesUnableToCreateFolder)
{
    Fixture f;
    ASSERT_TRUE(QDir().mkpath(f.path("src")) && QDir().mkpath(f.path("ro")));
    auto mount = test::ScopedMount::readOnlyBind(f.path("src"), f.path("ro"));
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    f.box.boxText = f.path("ro/new/deeper");
    EXPECT_FALSE(f.check.check(f.box, f.prompter).passed);
    EXPECT_EQ(f.prompter.texts(), QStringList{"Unable to create folder."});
    EXPECT_FALSE(f.check.CreateError);
    EXPECT_TRUE(QDir(f.path("src")).isEmpty());
}

TEST(DestinationCheck, RefusesADestinationOnOrInsideTheIPod)
{
    Fixture f;
    const QString root = f.path("ipod");
    ASSERT_TRUE(QDir().mkpath(root + "/iPod_Control/Music"));
    ASSERT_TRUE(QDir().mkpath(f.path("ipod2")));
    ASSERT_TRUE(QFile::link(root, f.path("link-to-ipod")));
    ASSERT_TRUE(QFile::link(root + "/iPod_Control", f.path("link-inside")));
    ASSERT_TRUE(QDir().mkpath(f.path("elsewhere")));
    struct Case {
        const char* name;
        QString text;
        bool refused;
    };
    const Case cases[] = {
        {"the root", root, true},
        {"the root with a slash", root + "/", true},
        {"an existing folder inside", root + "/iPod_Control/Music", true},
        {"a missing folder inside", root + "/Copies/new", true},
        {"through a link to the root", f.path("link-to-ipod/Copies"), true},
        {"through a link inside", f.path("link-inside"), true},
        {"back in through ..", f.path("elsewhere/../ipod/Copies"), true},
        {"a link and then ..", f.path("link-inside/../Copies"), true},  // the link's parent is the iPod
        {"a sibling whose name begins alike", f.path("ipod2"), false},
        {"the folder above the iPod", f.path(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.box.boxText = c.text;
        f.box.focusCount = f.box.selectAllCount = 0;
        f.prompter.shown.clear();
        f.prompter.answers = {MessageResult::Cancel};  // a missing folder outside is not created
        const auto result = f.check.check(f.box, f.prompter, root);
        if (c.refused) {
            EXPECT_FALSE(result.passed);
            ASSERT_EQ(f.prompter.shown.size(), 1u);
            EXPECT_EQ(f.prompter.shown[0].text, "Please choose a destination outside the iPod.");
            EXPECT_EQ(f.prompter.shown[0].icon, MessageIcon::Exclamation);
            EXPECT_EQ(f.prompter.shown[0].buttons, MessageButtons::Ok);
            EXPECT_EQ(f.prompter.shown[0].title, kTitleQuillet);
            EXPECT_EQ(f.box.focusCount, 1);
            EXPECT_EQ(f.box.selectAllCount, 1);
        } else {
            EXPECT_TRUE(result.passed);
            EXPECT_TRUE(f.prompter.shown.empty());
        }
        // Not even the trial creation touched the iPod.
        EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"iPod_Control"});
    }
    // Without a loaded iPod nothing is refused on its account.
    f.box.boxText = root;
    f.prompter.shown.clear();
    EXPECT_TRUE(f.check.check(f.box, f.prompter).passed);
}

TEST(DestinationCheck, RefusesTheIPodMountedASecondTime)
{
    Fixture f;
    const QString root = f.path("ipod");
    ASSERT_TRUE(QDir().mkpath(root + "/iPod_Control") && QDir().mkpath(f.path("again")));
    auto mount = test::ScopedMount::readOnlyBind(root, f.path("again"));
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    f.box.boxText = f.path("again/iPod_Control");
    EXPECT_FALSE(f.check.check(f.box, f.prompter, root).passed);
    EXPECT_EQ(f.prompter.texts(), QStringList{"Please choose a destination outside the iPod."});
}

TEST(DestinationBox, ToolTipOnlyForTextsTooWideToSee)
{
    FakeDestinationBox box;          // 200 pixels wide, 10 a character
    box.setText(QString(19, u'x'));  // 190 < 196
    EXPECT_TRUE(box.toolTip.isEmpty());
    box.setText(QString(20, u'x'));  // 200 >= 196
    EXPECT_EQ(box.toolTip, QString(20, u'x'));
    box.setText(QString(5, u'x'));
    EXPECT_TRUE(box.toolTip.isEmpty());
}

TEST(DestinationBox, BrowseStartsAtTheTextAndCancelChangesNothing)
{
    FakeDestinationBox box;
    RecordingPrompter prompter;
    box.setText(QStringLiteral("/music/a very long destination path"));
    const QString toolTip = box.toolTip;
    cmdBrowse_Click(box, prompter);  // cancelled
    EXPECT_EQ(prompter.browseStarts, QStringList{"/music/a very long destination path"});
    EXPECT_EQ(box.boxText, "/music/a very long destination path");
    EXPECT_EQ(box.toolTip, toolTip);
    prompter.folderToChoose = QStringLiteral("/short");
    cmdBrowse_Click(box, prompter);
    EXPECT_EQ(box.boxText, "/short");
    EXPECT_TRUE(box.toolTip.isEmpty());
}

TEST(ParentFolder, DisregardsATrailingSlash)
{
    EXPECT_EQ(parentFolder(QStringLiteral("/a/b/")), "/a");
    EXPECT_EQ(parentFolder(QStringLiteral("/a")), "/");
    EXPECT_EQ(parentFolder(QStringLiteral("/")), "");
    EXPECT_EQ(parentFolder(QStringLiteral("a")), "");
    EXPECT_EQ(parentFolder(QStringLiteral("a//b")), "a");
    EXPECT_EQ(parentFolder(QStringLiteral("   ")), "");
}

}  // namespace
}  // namespace quillet
