// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

// Which folders are iPods when the database is not the only sign: a shuffle's iTunesSD, or a
// media file in the Music folders, found by detection and --device alike.

#include "device/library_load.h"
#include "device/volume_source.h"
#include "support/fake_volume_source.h"
#include "support/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace quillet {
namespace {

// Builds small folder trees in temporary directories and checks that two routes agree on whether
// each one is an iPod. Each table row pairs a function that fills an empty root with the expected
// answer. The test runs that function first, then puts the question to isIPod directly and to
// findIPods through a fake volume source holding just that folder.
struct DetectionCase {
    const char* name;
    std::function<void(const QString& root)> make;
    bool iPod;
};

TEST(IPodDetection, AFolderIsAnIPodByItsDatabaseItsITunesSDOrAMediaFile)
{
    // Returns a function that writes the file later, once the loop has a root for it. The capture
    // is by value because the bytes argument is gone by the time the function runs.
    const auto file = [](const char* relative, const QByteArray& bytes = "x") {
        return [=](const QString& root) { test::writeFile(root + QLatin1Char('/') + QLatin1String(relative), bytes); };
    };
    const DetectionCase cases[] = {
        {"empty folder", [](const QString&) {}, false},
        {"empty Music folders",
         [](const QString& root) { ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/iPod_Control/Music/F00"))); },
         false},
        {"one song in an F-folder", file("iPod_Control/Music/F07/ABCD.mp3"), true},
        {"any letter case", file("IPOD_CONTROL/MUSIC/f12/abcd.M4A"), true},
        {"a song deep below an F-folder", file("iPod_Control/Music/F00/a/b/c/song.m4v"), true},
        {"only files of other kinds", file("iPod_Control/Music/F00/notes.txt"), false},
        {"a song beside the F-folders only", file("iPod_Control/Music/ABCD.mp3"), false},
        {"a shuffle's iTunesSD", file("iPod_Control/iTunes/iTunesSD", QByteArray(64, '\1')), true},
        {"an empty iTunesSD", file("iPod_Control/iTunes/iTunesSD", {}), false},
        {"a link to a song outside",
         [](const QString& root) {
             // The target has a media name and real content but lies outside the Music folders, so
             // the link alone must not count.
             test::writeFile(root + QStringLiteral("/outside.mp3"), "x");
             ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/iPod_Control/Music/F00")));
             ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside.mp3"),
                                     root + QStringLiteral("/iPod_Control/Music/F00/link.mp3")));
         },
         false},
    };
    for (const DetectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // A failed ASSERT inside a make function only leaves that function, so this wrapper is
        // what stops the test before it checks a half-built folder.
        ASSERT_NO_FATAL_FAILURE(c.make(dir.path()));

        EXPECT_EQ(isIPod(dir.path()), c.iPod);
        test::FakeVolumeSource volumes;
        volumes.add(dir.path(), QStringLiteral("IPOD"));
        // One volume is offered, so the list holds one entry for an iPod and none otherwise.
        EXPECT_EQ(findIPods(volumes).size(), c.iPod ? 1u : 0u);
    }
}

}  // namespace
}  // namespace quillet
