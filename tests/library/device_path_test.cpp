// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/device_path.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillet {
namespace {

// The copy tries literalTrackPath before the case-tolerant openableTrackPath: for every path
// the two must refuse the same paths, and where the file exists as written they must name it
// alike (the copy's messages and checks see that name).
TEST(DevicePathTest, TheLiteralPathAgreesWithTheCaseTolerantOneWhereTheFileExists)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/ipod");
    test::writeFile(root + QStringLiteral("/iPod_Control/Music/F00/A.mp3"), "a");
    struct Case {
        QString path;
        bool refused;
    };
    const QString music = root + QStringLiteral("/iPod_Control/Music");
    const Case cases[] = {
        {music + QStringLiteral("/F00/A.mp3"), false},
        {music + QStringLiteral("/./F00/A.mp3"), false},
        {music + QStringLiteral("//F00//A.mp3"), false},
        {music + QStringLiteral("/F00/A.mp3/"), false},
        {music + QStringLiteral("/F00/./A.mp3"), false},
        {root, false},
        {root + QStringLiteral("/"), false},
        {music + QStringLiteral("/F00/../F00/A.mp3"), true},
        {music + QStringLiteral("/.."), true},
        {dir.path() + QStringLiteral("/ipodX/A.mp3"), true},
        {dir.path() + QStringLiteral("/other/A.mp3"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const std::optional<QString> literal = literalTrackPath(root, c.path);
        const std::optional<QString> located = openableTrackPath(root, c.path);
        EXPECT_EQ(!literal, c.refused);
        EXPECT_EQ(!located, c.refused);
        if (literal && located) {
            EXPECT_EQ(*literal, *located);
        }
    }
    // In other letter case only the tolerant look-up finds the file; the literal path is the
    // path as written.
    const QString upper = root + QStringLiteral("/IPOD_CONTROL/MUSIC/f00/a.MP3");
    EXPECT_EQ(literalTrackPath(root, upper), upper);
    EXPECT_EQ(openableTrackPath(root, upper), music + QStringLiteral("/F00/A.mp3"));
}

}  // namespace
}  // namespace quillet
