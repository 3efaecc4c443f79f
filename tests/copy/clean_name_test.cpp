#include "copy/clean_name.h"
#include "copy/destination_naming.h"
#include "library/library_tree.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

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
        {"...And Justice", "...And Justice"},
        {"What?", "What"},
        {"Say \"Hi\"", "Say 'Hi'"},
        {"a\\b*c<d>e|f", "abcdef"},
        {"one  . two", "one  . two"},   // runs between kept characters stay as they were
        {"   ", "UNKNOWN"},
        {"...", "UNKNOWN"},
        {". . .", "UNKNOWN"},
        {"?*:", "UNKNOWN"},
        {"", "UNKNOWN"},
        {" :x", "x"},                    // a dropped character does not start the name
        {"\"", "'"},
        {"Sigur Rós – Ágætis byrjun", "Sigur Rós – Ágætis byrjun"},
    };
    for (const auto& c : cases) {
        NameCleaner cleaner;
        EXPECT_EQ(cleaner.CleanName(QString::fromUtf8(c.raw), false, QString()), QString::fromUtf8(c.clean))
            << c.raw;
    }
}

TEST(CleanName, NumbersRepeatedNamesPerList)
{
    NameCleaner cleaner;
    cleaner.ResetNames = true;
    QStringList names;
    for (const char* title : {"Intro", "Intro", "Intro", "Intro (2)", "Outro", "intro"})
        names << cleaner.CleanName(QString::fromLatin1(title), true, QStringLiteral(".mp3"));
    EXPECT_EQ(names, (QStringList{"Intro.mp3", "Intro (2).mp3", "Intro (3).mp3", "Intro (2) (2).mp3",
                                  "Outro.mp3", "intro (4).mp3"}));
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
    EXPECT_EQ(cleaner.CleanName(QStringLiteral("INTRO (2)"), true, QStringLiteral(".mp3")),
              "INTRO (2) (2).mp3");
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

TrackRecord track(const char* title, qint32 number, const char* path)
{
    TrackRecord t;
    t.Title = QString::fromUtf8(title);
    t.TrackNumber = number;
    t.Path = QString::fromUtf8(path);
    return t;
}

TEST(TrackFileName, FollowsTheNameBoxes)
{
    struct Case {
        NamingBoxes boxes;
        TrackRecord track;
        const char* expected;
    };
    const NamingBoxes numberOnly{false, false, false, false, true};
    const NamingBoxes all{true, true, true, true, true};
    const NamingBoxes none{};
    const Case cases[] = {
        {numberOnly, track("Intro", 7, "/ipod/F00/ABCD.mp3"), "07 Intro.mp3"},
        {numberOnly, track("Intro", 123, "/ipod/F00/ABCD.mp3"), "123 Intro.mp3"},
        {numberOnly, track("Intro", 0, "/ipod/F00/ABCD.mp3"), "Intro.mp3"},
        {all, track("C", 3, "/ipod/F00/X.m4a"), "A - B - 03 C.m4a"},
        {none, track("C", 3, "/ipod/F00/X.m4a"), "C.m4a"},
        {NamingBoxes{false, false, true, false, false}, track("C", 3, "/i/x.mp3"), "A - C.mp3"},
        {none, track("No extension", 1, "/ipod/F00.d/ABCD"), "No extension."},
        {none, track("Dots", 1, "/ipod/F00/a.b.ogg"), "Dots.ogg"},
        {none, track("What: \"now\"?", 1, "/i/a.mp3"), "What 'now'.mp3"},
    };
    for (const auto& c : cases) {
        NameCleaner cleaner;
        cleaner.ResetNames = true;
        EXPECT_EQ(trackFileName(c.track, QStringLiteral("A"), QStringLiteral("B"), c.boxes, cleaner),
                  QString::fromUtf8(c.expected))
            << c.expected;
    }
}

TEST(DestinationNaming, FoldersAndTheirComparison)
{
    const QString root = QStringLiteral("/dest/");
    EXPECT_EQ(destinationFolderPath(root, "A", "B", NamingBoxes{true, true, false, false, false}), "/dest/A/B/");
    EXPECT_EQ(destinationFolderPath(root, "A", "B", NamingBoxes{false, true, false, false, false}), "/dest/B/");
    EXPECT_EQ(destinationFolderPath(root, "A", "B", NamingBoxes{true, false, true, true, true}), "/dest/A/");
    EXPECT_EQ(destinationFolderPath(root, "A", "B", NamingBoxes{}), "/dest/");
    EXPECT_FALSE(namesDiffer(QStringLiteral("ABBA"), QStringLiteral(" Abba ")));
    EXPECT_TRUE(namesDiffer(QStringLiteral("ABBA"), QStringLiteral("ABBA 2")));
    EXPECT_EQ(extensionOf(QStringLiteral("/a.b/c")), QString());
    EXPECT_EQ(extensionOf(QStringLiteral("/a/c.")), QString());
    EXPECT_EQ(extensionOf(QStringLiteral("/a/c.MP3")), QStringLiteral("MP3"));
}

}  // namespace
}  // namespace quillet
