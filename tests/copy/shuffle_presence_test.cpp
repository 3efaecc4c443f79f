// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

// Whether a shuffle without an iTunesDB is still the iPod a run copies from: its iTunesSD says
// which songs lie where, as the databases of the other iPods do.

#include "copy/device_presence.h"
#include "support/file_helpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(ShufflePresence, AnITunesSDWrittenMeanwhileIsAnotherIPod)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sd = dir.path() + QStringLiteral("/iPod_Control/iTunes/iTunesSD");
    test::writeFile(sd, QByteArray(100, '\1'));
    test::writeFile(dir.path() + QStringLiteral("/iPod_Control/Music/F00/A.mp3"), "x");

    const DevicePresence presence(dir.path());
    EXPECT_TRUE(presence.present());

    test::writeFile(sd, QByteArray(200, '\1'));  // another shuffle's list, synced meanwhile
    EXPECT_FALSE(presence.present());
}

}  // namespace
}  // namespace quillet
