// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The one caseless rule: Unicode full case folding. Pairs it makes one name and pairs it keeps
// apart, and the path look-up on the device that tolerates letter case following it too.

#include "library/caseless_key.h"
#include "library/device_path.h"

#include "support/file_helpers.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillet {
namespace {

struct Pair {
    const char* a;
    const char* b;
    bool same;
};

// Whether a and b are one name ignoring case.
constexpr Pair kPairs[] = {
    {"ABBA", "abba", true},
    {"ABBA", "Abba", true},
    {"ABBA", "ABBEY", false},
    {"Ab", "Ab ", false},
    {"", "", true},
    // Greek: a capital sigma is a final sigma at the end of a word, which lower-casing keeps
    // apart from the sigma inside it.
    {"ΟΔΟΣ", "οδος", true},
    {"ΟΔΟΣ", "Οδος", true},
    {"ς", "σ", true},
    {"Σ", "ς", true},
    {"ΚΟΣΜΟΣ", "κοσμος", true},
    {"ΟΔΟΣ", "ΟΔΟ", false},
    // German: full folding makes ß two letters s, and the capital ẞ the same.
    {"STRASSE", "straße", true},
    {"Strasse", "STRAẞE", true},
    {"ß", "ss", true},
    {"ß", "s", false},
    // Ligatures fold to their letters.
    {"ﬁle", "FILE", true},
    // Turkish dotless and dotted i as Unicode folds them without the Turkic mappings: I is i,
    // ı stays ı, and İ folds to i with a combining dot above, which is not i.
    {"ISTANBUL", "istanbul", true},
    {"ıstanbul", "istanbul", false},
    {"ISTANBUL", "ıstanbul", false},
    {"İstanbul", "istanbul", false},
    {"İstanbul", "i\u0307stanbul", true},
    // Other scripts with letter case; a script without it is itself.
    {"ДОМ", "дом", true},
    {"東京", "東京", true},
    {"東京", "京都", false},
};

TEST(CaselessKey, OneKeyForNamesThatDifferOnlyInLetterCase)
{
    for (const Pair& p : kPairs) {
        const QString a = QString::fromUtf8(p.a);
        const QString b = QString::fromUtf8(p.b);
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(caselessKey(a) == caselessKey(b), p.same);
        EXPECT_EQ(caselessKey(QStringView(a)), caselessKey(a));
        EXPECT_EQ(sameCaseless(a, b), p.same);
        EXPECT_EQ(sameCaseless(b, a), p.same);
    }
}

TEST(CaselessKey, IsTheFoldedText)
{
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"AC/DC Live", "ac/dc live"},
        {"already folded", "already folded"},
        {"ΟΔΟΣ", "οδοσ"},
        {"Straße", "strasse"},
        {"ıI", "ıi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(caselessKey(QString::fromUtf8(c.text)), QString::fromUtf8(c.key)) << c.text;
    // A lone half of a surrogate pair is kept, so that two texts that differ in one still differ.
    const QString lone = QStringLiteral("A") + QChar(0xD800);
    EXPECT_EQ(caselessKey(lone), QStringLiteral("a") + QChar(0xD800));
    EXPECT_NE(caselessKey(lone), caselessKey(QStringLiteral("A") + QChar(0xDC00)));
}

TEST(CaselessKey, TheDevicesPathsAreFoundByTheSameRule)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    test::writeFile(root + QStringLiteral("/iPod_Control/Music/straße/ΟΔΟΣ.mp3"), "a");
    struct Case {
        const char* relative;
        const char* found;  // nullptr: taken as given, for the open to meet the missing file
    };
    const Case cases[] = {
        {"IPOD_CONTROL/music/STRASSE/οδος.MP3", "iPod_Control/Music/straße/ΟΔΟΣ.mp3"},
        {"iPod_Control/Music/STRAẞE/ΟΔΟΣ.mp3", "iPod_Control/Music/straße/ΟΔΟΣ.mp3"},
        {"iPod_Control/Music/strase/ΟΔΟΣ.mp3", nullptr},
    };
    for (const Case& c : cases) {
        const QString relative = QString::fromUtf8(c.relative);
        const std::optional<QString> found = locateOnDevice(root, relative);
        ASSERT_TRUE(found.has_value()) << c.relative;
        EXPECT_EQ(*found, root + QLatin1Char('/') + QString::fromUtf8(c.found ? c.found : c.relative)) << c.relative;
    }
}

}  // namespace
}  // namespace quillet
