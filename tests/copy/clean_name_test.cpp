// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/clean_name.h"
#include "copy/destination_naming.h"
#include "library/library_tree.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QStringList>

namespace quillet {
namespace {

struct CleanCase {
    const char* raw;
    const char* clean;
};

TEST(CleanName, CleansLikeAWindowsFileName)
{
    const CleanCase cases[] = {
        {"AC/DC: Live", "ACDC Live"},
        {"  Hello.  ", "Hello"},
        {"...And Justice", "_..And Justice"},  // never a hidden folder: the first dot gives way
        {".38 Special", "_38 Special"},
        {" .hack", "_hack"},  // the dot that starts the cleaned name
        {":.x", "_x"},
        {". x .", "_ x"},
        {"a.b", "a.b"},  // a dot further in stays
        {"_x", "_x"},
        {"What?", "What"},
        {"Say \"Hi\"", "Say 'Hi'"},
        {"a\\b*c<d>e|f", "abcdef"},
        {"one  . two", "one  . two"},  // runs between kept characters stay as they were
        {"   ", "UNKNOWN"},
        {"...", "UNKNOWN"},
        {".", "UNKNOWN"},
        {". . .", "UNKNOWN"},
        {"?*:", "UNKNOWN"},
        {"", "UNKNOWN"},
        {" :x", "x"},  // a dropped character does not start the name
        {"\"", "'"},
        {"Sigur Rós – Ágætis byrjun", "Sigur Rós – Ágætis byrjun"},
    };
    for (const auto& c : cases) {
        NameCleaner cleaner;
        EXPECT_EQ(cleaner.CleanName(QString::fromUtf8(c.raw), false, QString()), QString::fromUtf8(c.clean)) << c.raw;
    }
}

TEST(CleanName, DropsNulAndControlCharactersLikeTheOthers)
{
    struct Case {
        QString raw;
        const char* clean;
    };
    const QChar nul(u'\0');
    const Case cases[] = {
        {QStringLiteral("A") + nul + QStringLiteral("B"), "AB"},
        {QStringLiteral("A") + nul + QStringLiteral("C"), "AC"},  // no longer the same name as the one above
        {nul + QStringLiteral("Intro"), "Intro"},
        {QStringLiteral("Tab\there\r\nnext"), "Tabherenext"},
        {QStringLiteral("\x01\x1F  x\x7F"), "x"},  // they do not start the name either
        {QStringLiteral("end.\x7F \x1F"), "end"},  // nor keep trailing dots and spaces
        {QString(3, nul), "UNKNOWN"},
        {QStringLiteral("keep ~ and \u00A0 and \u0080"), "keep ~ and \u00A0 and \u0080"},
    };
    for (const auto& c : cases) {
        NameCleaner cleaner;
        EXPECT_EQ(cleaner.CleanName(c.raw, false, QString()), QString::fromUtf8(c.clean)) << c.clean;
        EXPECT_EQ(cleanNameText(c.raw), QString::fromUtf8(c.clean)) << c.clean;
    }
}

TEST(CleanName, WritesLoneSurrogatesAsReplacementCharacters)
{
    struct Case {
        const char* name;
        QString raw;
        QString clean;
    };
    const QChar high(0xD800);
    const QChar low(0xDC00);
    const QChar fffd(QChar::ReplacementCharacter);
    const QString guitar = QString::fromUtf8("\xF0\x9F\x8E\xB8");  // a pair, kept as it is
    const Case cases[] = {
        {"a high half alone", QStringLiteral("A") + high + QStringLiteral("B"),
         QStringLiteral("A") + fffd + QStringLiteral("B")},
        {"a low half alone, last", QStringLiteral("A") + low, QStringLiteral("A") + fffd},
        {"halves the wrong way round", QString(low) + high, QString(2, fffd)},
        {"a dropped character does not join halves", QString(high) + QStringLiteral(":") + low, QString(2, fffd)},
        {"a pair stays", QStringLiteral("A") + guitar, QStringLiteral("A") + guitar},
        {"a pair after a lone half", QString(high) + guitar, QString(fffd) + guitar},
        {"it starts the name and keeps what follows", QStringLiteral("  ") + high + QStringLiteral(" ."),
         QString(fffd)},
        {"it keeps the dots before it", QStringLiteral("a..") + low, QStringLiteral("a..") + fffd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameCleaner cleaner;
        EXPECT_EQ(cleaner.CleanName(c.raw, false, QString()), c.clean);
        EXPECT_EQ(cleanNameText(c.raw), c.clean);
    }
}

TEST(CleanName, NamesThatAreOneInBytesAreOneName)
{
    // Every lone half of a surrogate pair is written to the disk as the bytes of U+FFFD: these
    // four titles would be one file, so they are numbered as one name is. (In lower case: case
    // folding leaves such a name as it is; with a capital in it, it may write U+FFFD itself.)
    const QChar fffd(QChar::ReplacementCharacter);
    NameCleaner cleaner;
    cleaner.ResetNames = true;
    QStringList names;
    for (const QChar c : {QChar(0xD800), QChar(0xDC00), QChar(0xDBFF), fffd})
        names << cleaner.CleanName(QStringLiteral("song") + c, true, QStringLiteral(".mp3"));
    const QString song = QStringLiteral("song") + fffd;
    EXPECT_EQ(names, (QStringList{song + ".mp3", song + " (2).mp3", song + " (3).mp3", song + " (4).mp3"}));
    QSet<QByteArray> bytes;
    for (const QString& name : names)
        bytes.insert(QFile::encodeName(name));
    EXPECT_EQ(bytes.size(), names.size());
    // Letter case is ignored as before.
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("SONG") + QChar(0xDFFF), true, QStringLiteral(".MP3")),
              QStringLiteral("SONG") + fffd + " (5).MP3");
}

TEST(CleanName, ALeadingDotGivesWayBeforeTheNameIsMadeUnique)
{
    NameCleaner cleaner;
    cleaner.ResetNames = true;
    QStringList names;
    for (const char* title : {".38 Special", "_38 Special", "...And Justice for All", " .38 special", ".", "..mp3"})
        names << cleaner.CleanName(QString::fromLatin1(title), true, QStringLiteral(".mp3"));
    EXPECT_EQ(names, (QStringList{"_38 Special.mp3", "_38 Special (2).mp3", "_..And Justice for All.mp3",
                                  "_38 special (3).mp3", "UNKNOWN.mp3", "_.mp3.mp3"}));
}

TEST(NameKey, IsOneForNamesThatAreOneInBytes)
{
    struct Case {
        QString a;
        QString b;
        bool same;
    };
    const Case cases[] = {
        {QStringLiteral("ABBA"), QStringLiteral("abba"), true},
        {QStringLiteral("A") + QChar(0xD800), QStringLiteral("a") + QChar(0xDC00), true},
        {QStringLiteral("A") + QChar(0xD800), QStringLiteral("A") + QChar(QChar::ReplacementCharacter), true},
        {QStringLiteral("A") + QChar(0xD800), QStringLiteral("A?"), false},
        // A byte-order mark that starts a name is part of its bytes, not to be read past.
        {QString(QChar(0xFEFF)) + QStringLiteral("Intro"), QStringLiteral("Intro"), false},
        {QStringLiteral("Ab"), QStringLiteral("Ab "), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toStdString() + " / " + c.b.toStdString());
        EXPECT_EQ(nameKey(c.a) == nameKey(c.b), c.same);
    }
}

/// A single character of `marks` + 1 code points: "e" under that many combining acute accents
/// (one byte and two bytes each in UTF-8).
QString heavyCharacter(int marks)
{
    return QStringLiteral("e") + QString(marks, QChar(0x0301));
}

TEST(CleanName, NothingOrDotsLeftAfterShorteningIsUnknown)
{
    struct Case {
        const char* name;
        QString raw;
        bool unique;
        QString expected;
    };
    const QString huge = heavyCharacter(300);        // 601 bytes, one character
    const QString large = heavyCharacter(126);       // 253 bytes: fits alone into a folder name
    const QString largeTitle = heavyCharacter(124);  // 249 bytes: fits alone beside ".mp3"
    const Case cases[] = {
        // A character over the limit is cut inside rather than dropped, so its dots keep a name.
        // Not hidden either: "_" takes the first dot's place (one byte as well).
        {"dots then a huge character", QStringLiteral("..") + huge, false, QStringLiteral("_.") + heavyCharacter(126)},
        {"one dot then it", QStringLiteral(".") + huge, false, QStringLiteral("_") + heavyCharacter(126)},
        {"one dot then it as a title", QStringLiteral(".") + huge, true,
         QStringLiteral("_") + heavyCharacter(124) + QStringLiteral(".mp3")},
        {"a title of it", huge, true, heavyCharacter(125) + QStringLiteral(".mp3")},
        // A character that fits alone but not after the dots is dropped whole: dots only remain.
        {"dots left as a folder", QStringLiteral("...") + large, false, QStringLiteral("UNKNOWN")},
        {"dots left as a title", QStringLiteral("...") + largeTitle, true, QStringLiteral("UNKNOWN.mp3")},
        {"spaces and dots left", QStringLiteral(". .") + large, false, QStringLiteral("UNKNOWN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameCleaner cleaner;
        cleaner.ResetNames = true;
        const QString got = cleaner.CleanName(c.raw, c.unique, c.unique ? QStringLiteral(".mp3") : QString());
        EXPECT_EQ(got, c.expected);
        EXPECT_LE(got.toUtf8().size(), kMaxNameBytes);
    }
}

TEST(CleanName, NamesAreUniquePerFolderAcrossTheWholeRun)
{
    NameCleaner cleaner;
    cleaner.ResetNames = true;
    cleaner.useFolder(QStringLiteral("ACDC"));
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".mp3")), "Intro.mp3");
    cleaner.useFolder(QStringLiteral("Other"));
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".mp3")), "Intro.mp3");
    cleaner.useFolder(QStringLiteral("ACDC"));  // back to the first folder: its names are remembered
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("intro"), true, QStringLiteral(".mp3")), "intro (2).mp3");
    cleaner.useFolder(QStringLiteral("Other"));
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".mp3")), "Intro (2).mp3");
    // A new run forgets every folder's list.
    cleaner.ResetNames = true;
    cleaner.useFolder(QStringLiteral("ACDC"));
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".mp3")), "Intro.mp3");
    cleaner.useFolder(QStringLiteral("Other"));
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".mp3")), "Intro.mp3");
}

TEST(CleanName, NumbersRepeatedNamesPerList)
{
    NameCleaner cleaner;
    cleaner.ResetNames = true;
    QStringList names;
    for (const char* title : {"Intro", "Intro", "Intro", "Intro (2)", "Outro", "intro"})
        names << cleaner.CleanName(QString::fromLatin1(title), true, QStringLiteral(".mp3"));
    EXPECT_EQ(names, (QStringList{"Intro.mp3", "Intro (2).mp3", "Intro (3).mp3", "Intro (2) (2).mp3", "Outro.mp3",
                                  "intro (4).mp3"}));
    // Another extension does not collide; a reset starts the list anew.
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".m4a")), "Intro.m4a");
    EXPECT_FALSE(cleaner.ResetNames);
    cleaner.ResetNames = true;
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".mp3")), "Intro.mp3");
    EXPECT_FALSE(cleaner.ResetNames);
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".mp3")), "Intro (2).mp3");
}

TEST(CleanName, IgnoresLetterCaseSoNoTwoSongsShareAFileOnFat)
{
    NameCleaner cleaner;
    cleaner.ResetNames = true;
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("intro"), true, QStringLiteral(".mp3")), "intro.mp3");
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".MP3")), "Intro (2).MP3");
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("INTRO (2)"), true, QStringLiteral(".mp3")), "INTRO (2) (2).mp3");
}

TEST(CleanName, ResetWhileFolderNamesAreCleanedStillEmptiesTheList)
{
    NameCleaner cleaner;
    cleaner.ResetNames = true;
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".mp3")), "Intro.mp3");
    cleaner.ResetNames = true;
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Artist"), false, QString()), "Artist");
    EXPECT_TRUE(cleaner.ResetNames);  // only a file name clears it
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("Intro"), true, QStringLiteral(".mp3")), "Intro.mp3");
}

TEST(CleanName, ShortensLongNamesKeepingExtensionAndNumber)
{
    NameCleaner cleaner;
    cleaner.ResetNames = true;
    const QString title = QString(300, QChar(u'é'));  // two bytes each in UTF-8
    const QString first = cleaner.CleanName(title, true, QStringLiteral(".flac"));
    const QString second = cleaner.CleanName(title, true, QStringLiteral(".flac"));
    EXPECT_LE(first.toUtf8().size(), kMaxNameBytes);
    EXPECT_LE(second.toUtf8().size(), kMaxNameBytes);
    EXPECT_TRUE(first.endsWith(QStringLiteral(".flac")));
    EXPECT_TRUE(second.endsWith(QStringLiteral(" (2).flac")));
    EXPECT_EQ(first, QString(125, QChar(u'é')) + ".flac");  // 250 + 5 bytes
    EXPECT_NE(first, second);
    // Folder names are shortened as well.
    EXPECT_EQ(cleaner.CleanName(QString(400, QChar(u'x')), false, QString()), QString(255, QChar(u'x')));
}

TEST(ShortenName, CutsAtCharacterBoundaries)
{
    // U+1F3B8 (a guitar) is a surrogate pair and four bytes; e + U+0301 is one character.
    const QString guitar = QString::fromUtf8("\xF0\x9F\x8E\xB8");
    const QString accented = QString::fromUtf8("e\xCC\x81");
    EXPECT_EQ(shortenName(QString(3, u'a') + guitar, 6), QString(3, u'a'));
    EXPECT_EQ(shortenName(QStringLiteral("ab") + accented, 3), QStringLiteral("ab"));
    EXPECT_EQ(shortenName(QStringLiteral("ab") + accented, 5), QStringLiteral("ab") + accented);
    EXPECT_EQ(shortenName(QStringLiteral("abc. def"), 5), QStringLiteral("abc"));  // no trailing ". "
    EXPECT_EQ(shortenName(QStringLiteral("short"), 255), QStringLiteral("short"));
}

TEST(ShortenName, CutsInsideACharacterOnlyWhenItAloneIsOverTheLimit)
{
    struct Case {
        const char* name;
        QString text;
        int maxBytes;
        QString expected;
    };
    const QString guitar = QString::fromUtf8("\xF0\x9F\x8E\xB8");  // one code point, a surrogate pair
    const QString flagPart = QString::fromUtf8("\xF0\x9F\x87\xAB");
    const QString flag = flagPart + QString::fromUtf8("\xF0\x9F\x87\xB7");  // two code points, one character
    const Case cases[] = {
        {"fits alone: dropped whole", QStringLiteral("ab") + heavyCharacter(3), 8, QStringLiteral("ab")},
        {"over the limit alone: cut inside", QStringLiteral("ab") + heavyCharacter(3), 5,
         QStringLiteral("ab") + heavyCharacter(1)},
        {"first character over the limit", heavyCharacter(10), 8, heavyCharacter(3)},
        {"a flag cut between its code points", flag, 5, flagPart},
        {"a surrogate pair is never split", guitar, 3, QString()},
        {"dots before the cut go", QStringLiteral("a..") + heavyCharacter(10), 9,
         QStringLiteral("a..") + heavyCharacter(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString got = shortenName(c.text, c.maxBytes);
        EXPECT_EQ(got, c.expected);
        EXPECT_LE(got.toUtf8().size(), c.maxBytes);
    }
}

TrackRecord track(const char* title, qint32 number, const char* path)
{
    TrackRecord t;
    t.Title = QString::fromUtf8(title);
    t.TrackNumber = number;
    t.Path = TrackPath(QString::fromUtf8(path));
    return t;
}

TEST(TrackFileName, FollowsTheNameBoxes)
{
    struct Case {
        NamingBoxes boxes;
        TrackRecord track;
        const char* expected;
    };
    const NamingBoxes numberOnly{.chkTrackNum = true};
    const NamingBoxes all{
        .chkArtist = true, .chkAlbum = true, .chkArtistName = true, .chkAlbumName = true, .chkTrackNum = true};
    const NamingBoxes none{};
    const Case cases[] = {
        {numberOnly, track("Intro", 7, "/ipod/F00/ABCD.mp3"), "07 Intro.mp3"},
        {numberOnly, track("Intro", 123, "/ipod/F00/ABCD.mp3"), "123 Intro.mp3"},
        {numberOnly, track("Intro", 0, "/ipod/F00/ABCD.mp3"), "Intro.mp3"},
        {all, track("C", 3, "/ipod/F00/X.m4a"), "A - B - 03 C.m4a"},
        {none, track("C", 3, "/ipod/F00/X.m4a"), "C.m4a"},
        {NamingBoxes{.chkArtistName = true}, track("C", 3, "/i/x.mp3"), "A - C.mp3"},
        {none, track("No extension", 1, "/ipod/F00.d/ABCD"), "No extension."},
        {none, track("Dots", 1, "/ipod/F00/a.b.ogg"), "Dots.ogg"},
        {none, track("What: \"now\"?", 1, "/i/a.mp3"), "What 'now'.mp3"},
        {none, track(".Intro", 1, "/i/a.mp3"), "_Intro.mp3"},
        {numberOnly, track(".Intro", 1, "/i/a.mp3"), "01 .Intro.mp3"},  // the name starts with the number
    };
    for (const auto& c : cases) {
        NameCleaner cleaner;
        cleaner.ResetNames = true;
        EXPECT_EQ(trackFileName(c.track, QStringLiteral("A"), QStringLiteral("B"), c.boxes, cleaner),
                  QString::fromUtf8(c.expected))
            << c.expected;
    }
}

TEST(DestinationNaming, PathsInsideTheDestination)
{
    struct Case {
        const char* path;
        bool inside;
    };
    const Case cases[] = {
        {"/dest/A/B/song.mp3", true},
        {"/dest/..x/song.mp3", true},  // a name that starts with dots is still a name
        {"/dest/.../song.mp3", true},
        {"/dest/../Album/song.mp3", false},
        {"/dest/./song.mp3", true},
        {"/dest/.", false},  // the destination itself
        {"/dest/A/../../etc", false},
        {"/destination/song.mp3", false},  // a folder whose name merely begins like it
        {"/dest", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathInside(QStringLiteral("/dest/"), QString::fromLatin1(c.path)), c.inside) << c.path;
    for (const char* name : {"", ".", "..", "a/b"})
        EXPECT_FALSE(isSingleName(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(isSingleName(QStringLiteral("a") + QChar(u'\0')));
    for (const char* name : {"...", "..x", ".hidden", "UNKNOWN"})
        EXPECT_TRUE(isSingleName(QString::fromLatin1(name))) << name;
}

TEST(DestinationNaming, TheExtensionOfAPath)
{
    EXPECT_EQ(extensionOf(QStringLiteral("/a.b/c")), QString());
    EXPECT_EQ(extensionOf(QStringLiteral("/a/c.")), QString());
    EXPECT_EQ(extensionOf(QStringLiteral("/a/c.MP3")), QStringLiteral("MP3"));
}

}  // namespace
}  // namespace quillet
