// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// What a copy run does with the options it is given: existing files answered by them are never
// asked about, and the run keeps the options as they were at its start whatever the caller does
// with its own value meanwhile.

#include "copy/copy_options.h"
#include "copy/copy_run.h"

#include "support/copy_run_rig.h"
#include "support/file_helpers.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>

namespace quillet {
namespace {

using test::filesUnder;
using test::readFile;
using test::writeFile;

class CopyOptionsTest : public ::testing::Test, protected test::CopyRunRig {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dest));
        ASSERT_TRUE(QDir().mkpath(root));
    }
};

TEST_F(CopyOptionsTest, ExistingFilesAnsweredByTheOptionsAreNeverAsked)
{
    struct Case {
        ExistingFiles existing;
        QStringList questions;  // what the overwrite question is asked
        QByteArray kept;        // the first song's file at the end
        qint64 skipped;
    };
    const QString first = dest + QStringLiteral("/One.mp3");
    const QString second = dest + QStringLiteral("/Two.mp3");
    const Case cases[] = {
        {ExistingFiles::Skip, {}, "old one", 2},
        {ExistingFiles::Replace, {}, "new one", 0},
        // Asked, "Skip" for this file only: the second file is asked about too.
        {ExistingFiles::Ask, {overwriteQuestionText(first), overwriteQuestionText(second)}, "old one", 2},
    };
    test::addTrackWithFile(library, root, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("One"), 1,
                           "new one");
    test::addTrackWithFile(library, root, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Two"), 2,
                           "new two");
    showAndTickAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.existing));
        writeFile(first, "old one");
        writeFile(second, "old two");
        asker.questions.clear();
        asker.presses = {test::ScriptedOverwriteAsker::Press{OverwriteAnswer::Skip},
                         test::ScriptedOverwriteAsker::Press{OverwriteAnswer::Skip}};
        options.boxes = NamingBoxes{};  // into the destination itself, which the run did not make
        options.existingFiles = c.existing;
        run->cmdCopy_Click(options);
        EXPECT_EQ(asker.questions, c.questions);
        EXPECT_EQ(readFile(first), c.kept);
        EXPECT_EQ(run->lastRun().skippedExisting, c.skipped);
        EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Completed);
        EXPECT_EQ(filesUnder(dest), (QStringList{"One.mp3", "Two.mp3"}));
    }
}

TEST_F(CopyOptionsTest, TheRunKeepsTheOptionsItWasGivenWhileTheCallerChangesItsOwn)
{
    for (const QString& title : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")})
        test::addTrackWithFile(library, root, QStringLiteral("Artist"), QStringLiteral("Album"), title, 0,
                               title.toUtf8());
    showAndTickAll();
    options.boxes = NamingBoxes{.chkArtist = true};
    QStringList copied;
    options.onFileCopied = [&](const QString& path) { copied << path.mid(dest.size() + 1); };
    // The caller's value changes as soon as the run has begun: the run goes on as it was asked.
    controls.eventPump.onProcessEvents = [&] {
        options.boxes = NamingBoxes{.chkGenre = true, .chkAlbum = true, .chkArtistName = true};
        options.onFileCopied = nullptr;
    };
    run->cmdCopy_Click(options);
    controls.eventPump.onProcessEvents = nullptr;
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Completed);
    EXPECT_EQ(copied, (QStringList{"Artist/One.mp3", "Artist/Two.mp3", "Artist/Three.mp3"}));
    EXPECT_EQ(filesUnder(dest), (QStringList{"Artist/One.mp3", "Artist/Three.mp3", "Artist/Two.mp3"}));
}

}  // namespace
}  // namespace quillet
