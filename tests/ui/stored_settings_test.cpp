// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The settings file as the window reads and writes it: every key's stored text, what odd texts
// read as, and the texts written back, so that a settings file of an earlier version reads the
// same.

#include "ui/settings_keys.h"
#include "ui/window_settings.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <map>

namespace quillet {
namespace {

/// A settings file of its own, in the INI format the window's store uses on Linux.
class StoredSettingsTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QSettings store{dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};

    void put(const std::map<QString, QString>& values)
    {
        store.beginGroup(settings::kGroup);
        for (const auto& [key, value] : values)
            store.setValue(key, value);
        store.endGroup();
    }
    QString stored(const QString& key)
    {
        store.beginGroup(settings::kGroup);
        const QVariant value = store.value(key);
        store.endGroup();
        return value.isValid() ? value.toString() : QStringLiteral("<missing>");
    }
};

/// The six naming boxes as six marks, "x" ticked and "." not: the genre, artist and album folders,
/// then the artist, album and track number in the file name.
QString ticks(const NamingBoxes& b)
{
    QString text;
    for (const bool box : {b.chkGenre, b.chkArtist, b.chkAlbum, b.chkArtistName, b.chkAlbumName, b.chkTrackNum})
        text += box ? QLatin1Char('x') : QLatin1Char('.');
    return text;
}

TEST_F(StoredSettingsTest, StoredTextsReadAsEarlierVersionsWroteThem)
{
    struct Case {
        QString destFolders;  // empty: missing
        QString trackNames;
        QString savePlaylists;
        QString boxes;  // as ticks() gives them
        bool playlists;
    };
    const Case cases[] = {
        {"", "", "", ".xx..x", false},              // a first start: the defaults
        {"5", "3", "1", "xx.xx.", true},            // bit 4 of DestFolders is the genre folder
        {" 6 ", "7", "2", "x.xxxx", false},         // blanks around a number; only 1 ticks a box
        {"lots", "70000", "yes", ".xx..x", false},  // not a whole number of 16 bits: the default
        {"-1", "0", "01", "xxx...", true},          // every bit of -1; "01" is the number 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destFolders.toStdString() + " " + c.trackNames.toStdString());
        store.clear();
        std::map<QString, QString> values;
        if (!c.destFolders.isEmpty())
            values[QStringLiteral("DestFolders")] = c.destFolders;
        if (!c.trackNames.isEmpty())
            values[QStringLiteral("TrackNames")] = c.trackNames;
        if (!c.savePlaylists.isEmpty())
            values[QStringLiteral("SavePlaylists")] = c.savePlaylists;
        put(values);
        const StoredSettings s = readStoredSettings(store, QStringLiteral("/home/u/Music"));
        EXPECT_EQ(ticks(s.options.boxes), c.boxes);
        EXPECT_EQ(s.options.savePlaylists, c.playlists);
        EXPECT_FALSE(s.options.writeTags);
    }

    // The texts of the other keys come as they are; a missing DestPath is the default given.
    store.clear();
    EXPECT_EQ(readStoredSettings(store, QStringLiteral("/home/u/Music")).DestPath, QStringLiteral("/home/u/Music"));
    EXPECT_EQ(readStoredSettings(store, QString()).placement.WindowState, QStringLiteral("0"));
    put({{"DestPath", ""}, {"Width", " 640"}, {"Left", "x"}, {"WindowState", " 1"}, {"Handle2", "300"}});
    const StoredSettings s = readStoredSettings(store, QStringLiteral("/home/u/Music"));
    EXPECT_EQ(s.DestPath, QString());
    EXPECT_EQ(s.placement.Width, QStringLiteral(" 640"));
    EXPECT_EQ(s.placement.Height, QString());
    EXPECT_EQ(s.placement.Left, QStringLiteral("x"));
    EXPECT_EQ(s.placement.WindowState, QStringLiteral(" 1"));
    EXPECT_EQ(s.Handle1, QString());
    EXPECT_EQ(s.Handle2, QStringLiteral("300"));
}

TEST_F(StoredSettingsTest, TheCloseWritesEveryKeyAsANumberOrText)
{
    CopyOptions options;
    options.boxes = NamingBoxes{.chkGenre = true, .chkAlbum = true, .chkArtistName = true, .chkTrackNum = true};
    options.writeTags = true;
    writeOptions(store, options, QStringLiteral("/media/disk/Music"));
    writeHandles(store, 260, 513);
    writeWindowState(store, true);
    writePlacement(store, QRect(-4, 20, 900, 700));
    const std::map<QString, QString> expected{
        {"DestFolders", "6"},   {"TrackNames", "5"},  {"DestPath", "/media/disk/Music"},
        {"SavePlaylists", "0"}, {"WriteTags", "1"},   {"Handle1", "260"},
        {"Handle2", "513"},     {"WindowState", "1"}, {"Left", "-4"},
        {"Top", "20"},          {"Width", "900"},     {"Height", "700"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(key), value) << key.toStdString();
    store.beginGroup(settings::kGroup);
    EXPECT_EQ(store.childKeys().size(), static_cast<qsizetype>(expected.size()));
    store.endGroup();
    writeWindowState(store, false);
    EXPECT_EQ(stored(QStringLiteral("WindowState")), QStringLiteral("0"));

    // What is written reads back as it was.
    const StoredSettings s = readStoredSettings(store, QString());
    EXPECT_EQ(ticks(s.options.boxes), ticks(options.boxes));
    EXPECT_EQ(s.options.writeTags, true);
    EXPECT_EQ(s.options.savePlaylists, false);
}

}  // namespace
}  // namespace quillet
