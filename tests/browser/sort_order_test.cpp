// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The orders of the three lists: rule B (sorted-list collation over text, number and digit
// count) for artists and the songs of several albums, rule A (lower-case code units) for
// albums and the songs of one album.

#include "browser_rig.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <random>

namespace quillet::test {
namespace {

std::vector<ArtistRecord> artistsNamed(const QStringList& names)
{
    std::vector<ArtistRecord> artists;
    for (const QString& n : names)
        artists.push_back(makeArtist(n, {makeAlbum(n + QStringLiteral(" album"), {makeTrack(QStringLiteral("t"))})}));
    return artists;
}

TEST(SortKey, IsTextThenNumberThenDigitCount)
{
    EXPECT_EQ(SortKey(QStringLiteral("Velmora"), 12), QStringLiteral("Velmora122"));
    EXPECT_EQ(SortKey(QStringLiteral("a"), 0), QStringLiteral("a01"));
    EXPECT_EQ(SortKey(QString(), 123456789), QStringLiteral("1234567899"));
}

TEST(SortedListOrder, CollatorOfThisPlatformIsIcuLike)
{
    // The quirks below depend on space < digits < letters and on case being ignored.
    SortedListOrder order(testLocale());
    const QCollator& c = order.collator();
    EXPECT_LT(c.compare(QStringLiteral(" "), QStringLiteral("0")), 0);
    EXPECT_LT(c.compare(QStringLiteral("9"), QStringLiteral("a")), 0);
    EXPECT_EQ(c.compare(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    EXPECT_LT(c.compare(QStringLiteral("é"), QStringLiteral("f")), 0);
}

/// Rule B straight from the collator: the numbers stably sorted by their sort keys.
std::vector<qint32> collatedOrder(const QCollator& c, const std::vector<const QString*>& texts,
                                  const std::vector<qint32>& numbers)
{
    std::vector<std::size_t> positions(texts.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        return c.compare(SortKey(*texts[a], numbers[a]), SortKey(*texts[b], numbers[b])) < 0;
    });
    std::vector<qint32> result;
    for (std::size_t p : positions)
        result.push_back(numbers[p]);
    return result;
}

TEST(SortedListOrder, KeptKeysGiveTheOrderOfTheCollator)
{
    // One order object used again and again (its kept keys and ranks in play) against the
    // collator's own comparison. The texts collate equal in pairs (case), begin one another, carry accents,
    // and are changed in place between calls: a kept key must follow its text, not the slot
    // or the number it was computed for.
    const QStringList pool = L({"Song", "song", "SONG", "Song 1", "Song1", "So", "éclair", "Eclair", "eclair", "", "a",
                                "A", "ab", "Ab", "b 2", "x", "X9", "zz"});
    std::vector<QString> titles(40);
    std::mt19937 random(7);
    auto pick = [&](std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random); };
    for (QString& t : titles)
        t = pool[static_cast<qsizetype>(pick(static_cast<std::size_t>(pool.size())))];

    SortedListOrder kept(testLocale());
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        if (round % 7 == 3)
            titles[pick(titles.size())] = pool[static_cast<qsizetype>(pick(static_cast<std::size_t>(pool.size())))];
        // A subset in visiting order, numbered from 1 as the collection numbers are, or the
        // whole set (every title matching) every third round.
        std::vector<const QString*> texts;
        std::vector<qint32> numbers;
        for (const QString& t : titles) {
            if (round % 3 == 0 || pick(3) != 0) {
                texts.push_back(&t);
                numbers.push_back(static_cast<qint32>(texts.size()));
            }
        }
        const std::vector<qint32> expected = collatedOrder(kept.collator(), texts, numbers);
        EXPECT_EQ(kept.order(texts, numbers), expected);
        EXPECT_EQ(kept.order(texts, numbers), expected);  // every key ranked by the call before
    }
    EXPECT_GT(kept.keptKeys(), 0);
    kept.forgetKeys();
    EXPECT_EQ(kept.keptKeys(), 0);
}

TEST(SortedListOrder, SplitKeysGiveTheWholeKeysOrderInManyLocales)
{
    // The order compares stems' keys, tails' digits and, where those do not decide, a stem
    // with one digit or the whole keys. Against the whole keys themselves (the collator's sort
    // keys of SortKey, stably sorted), in locales whose tailorings contract, expand, reorder
    // or compare accents backwards, on texts that end in digits, begin one another, hold
    // digits inside, differ only in case or accents, or are empty.
    const QStringList pool = L({"Song",
                                "song",
                                "Song ",
                                "Song 1",
                                "Song 12",
                                "Song 123",
                                "song 1234",
                                "Song 12345",
                                "Song 123456789012",
                                "Song1",
                                "Song 1 Remix",
                                "Song 10",
                                "Song 2",
                                "So",
                                "S",
                                "",
                                "1",
                                "12",
                                "1999",
                                "01",
                                "0",
                                "Track 01",
                                "Track 1",
                                "Track 1 (Live)",
                                "Track",
                                "éclair",
                                "Eclair",
                                "eclair",
                                "côte",
                                "coté",
                                "cote",
                                "Côte",
                                "ch",
                                "cha",
                                "c",
                                "h",
                                "aa",
                                "å",
                                "a",
                                "A 1",
                                "A1",
                                "a 10",
                                "Æble",
                                "ae",
                                "ß",
                                "ss",
                                "Öl",
                                "Ol",
                                "ø",
                                "ll",
                                "l",
                                "ñ",
                                "n",
                                "ı",
                                "i",
                                "İ",
                                "ü",
                                "y",
                                "\u0E40",
                                "\u0E40\u0E01",
                                "\u0E01",
                                "\u3042",
                                "\u30A2\u30FC",
                                "\u30FC",
                                "x-1",
                                "x_1",
                                "x.1",
                                "x 1",
                                "\u00B9",
                                "\uFF11",
                                "\u0661",
                                "Z9",
                                "z 9",
                                "zz"});
    const char* const locales[] = {"en_US", "fr_CA", "da_DK", "sk_SK", "es_ES", "de_DE",
                                   "sv_SE", "th_TH", "ja_JP", "tr_TR", "ln_CD", "vi_VN"};
    std::mt19937 random(11);
    auto pick = [&](std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random); };
    for (const char* name : locales) {
        SCOPED_TRACE(name);
        SortedListOrder order{QLocale(QString::fromLatin1(name))};
        for (int round = 0; round < 12; ++round) {
            std::vector<QString> titles(300);
            for (QString& t : titles)
                t = pool[static_cast<qsizetype>(pick(static_cast<std::size_t>(pool.size())))];
            std::vector<const QString*> texts;
            std::vector<qint32> numbers;
            for (const QString& t : titles) {
                texts.push_back(&t);
                // Collection numbers from 1, artist indexes from 0, large numbers, numbers twice.
                const auto place = static_cast<qint32>(texts.size());
                numbers.push_back(round % 4 == 3   ? static_cast<qint32>(pick(2000000000))
                                  : round % 4 == 2 ? static_cast<qint32>(pick(3))
                                                   : place - (round % 2));
            }
            std::vector<QCollatorSortKey> keys;
            for (std::size_t i = 0; i < texts.size(); ++i)
                keys.push_back(order.collator().sortKey(SortKey(*texts[i], numbers[i])));
            std::vector<std::size_t> positions(texts.size());
            std::iota(positions.begin(), positions.end(), std::size_t{0});
            std::stable_sort(positions.begin(), positions.end(),
                             [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
            std::vector<qint32> expected;
            for (const std::size_t p : positions)
                expected.push_back(numbers[p]);
            EXPECT_EQ(order.order(texts, numbers), expected) << "round " << round;
        }
    }
}

TEST(SortedListOrder, KeptKeysGoOnlyForKeysThatDoNotFit)
{
    // A key is kept per distinct stem (the text without its last digits), whatever the
    // numbers; the room is twice the largest order (120 000 here). A whole library, a search
    // over half of it (other numbers, no new stems) and the whole library again let none go;
    // a second library fits beside the first; a third does not, so the old keys go.
    auto library = [](const char* word) {
        std::vector<QString> titles;
        for (int i = 0; i < 60000; ++i)
            titles.push_back(QStringLiteral("%1 %2 x").arg(QLatin1String(word)).arg((i * 7919) % 60000));
        return titles;
    };
    auto all = [](const std::vector<QString>& titles, qint32 firstNumber) {
        std::pair<std::vector<const QString*>, std::vector<qint32>> order;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            order.first.push_back(&titles[i]);
            order.second.push_back(firstNumber + static_cast<qint32>(i));
        }
        return order;
    };
    const std::vector<QString> first = library("Song");
    const std::vector<QString> second = library("Tune");
    const std::vector<QString> third = library("Air");
    const auto [whole, wholeNumbers] = all(first, 1);
    std::vector<const QString*> half;
    std::vector<qint32> halfNumbers;
    for (std::size_t i = 0; i < first.size(); i += 2) {
        half.push_back(&first[i]);
        halfNumbers.push_back(static_cast<qint32>(70000 + half.size()));
    }
    SortedListOrder kept(testLocale());
    const std::vector<qint32> wholeOrder = kept.order(whole, wholeNumbers);
    EXPECT_EQ(kept.keptKeys(), 60000);
    const std::vector<qint32> halfOrder = kept.order(half, halfNumbers);
    EXPECT_EQ(kept.keptKeys(), 60000);
    EXPECT_EQ(kept.order(whole, wholeNumbers), wholeOrder);
    EXPECT_EQ(kept.order(half, halfNumbers), halfOrder);
    EXPECT_EQ(kept.keptKeys(), 60000);

    const auto [secondTexts, secondNumbers] = all(second, 1);
    kept.order(secondTexts, secondNumbers);
    EXPECT_EQ(kept.keptKeys(), 120000);
    const auto [thirdTexts, thirdNumbers] = all(third, 100000);
    const std::vector<qint32> thirdOrder = kept.order(thirdTexts, thirdNumbers);
    EXPECT_EQ(kept.keptKeys(), 60000);
    EXPECT_EQ(thirdOrder, SortedListOrder(testLocale()).order(thirdTexts, thirdNumbers));
    EXPECT_EQ(kept.order(whole, wholeNumbers), wholeOrder);
    EXPECT_EQ(kept.keptKeys(), 120000);
}

TEST(SortedListOrder, KeptKeysFollowCharactersChangedUnderARawString)
{
    // Strings over characters they do not own keep their address and length when those
    // characters change: a repeated order must still see the new texts, not the kept keys of
    // the old ones.
    char16_t first[] = u"bbb";
    char16_t second[] = u"aaa";
    const std::vector<QString> titles{QString::fromRawData(reinterpret_cast<const QChar*>(first), 3),
                                      QString::fromRawData(reinterpret_cast<const QChar*>(second), 3)};
    const std::vector<const QString*> texts{&titles[0], &titles[1]};
    const std::vector<qint32> numbers{1, 2};
    SortedListOrder kept(testLocale());
    EXPECT_EQ(kept.order(texts, numbers), (std::vector<qint32>{2, 1}));
    std::swap(first, second);  // "aaa" first, "bbb" second, at the same addresses
    EXPECT_EQ(kept.order(texts, numbers), (std::vector<qint32>{1, 2}));
    EXPECT_EQ(kept.order(texts, numbers), (std::vector<qint32>{1, 2}));
}

TEST(BuildArtistList, EqualNamesAreOrderedByTheDigitsOfTheirIndexes)
{
    // Artists 9 and 10 differ only in case: 10's key ends in 102, 9's in 91.
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names.append(QStringLiteral("Filler %1").arg(QChar(u'a' + i)));
    names << QStringLiteral("Duo") << QStringLiteral("duo");
    BrowserRig rig(artistsNamed(names));
    const RowMap& map = rig.s().ArtistMap;
    ASSERT_EQ(map.size(), 12u);
    EXPECT_EQ(map[1], 10);  // "duo", index 10
    EXPECT_EQ(map[2], 9);   // "Duo", index 9
    EXPECT_EQ(rig.w.lstArtists.text(1), QStringLiteral("duo"));
    EXPECT_EQ(rig.w.lstArtists.text(2), QStringLiteral("Duo"));
}

TEST(BuildArtistList, ANameThatBeginsAnotherIsPlacedByItsIndexDigits)
{
    // "Velmora" + "12" + "2": the digit 1 comes after the space of "Velmora Road" and before the
    // s of "Velmoras".
    // Indexes 0 and 1 hold the longer names, index 12 "Velmora" (key Velmora122).
    QStringList names{QStringLiteral("Velmoras"), QStringLiteral("Velmora Road")};
    for (int i = 2; i < 12; ++i)
        names.append(QStringLiteral("Zz%1").arg(QChar(u'a' + i)));
    names.append(QStringLiteral("Velmora"));
    BrowserRig rig(artistsNamed(names));
    EXPECT_EQ(BrowserRig::items(rig.w.lstArtists).mid(0, 3), L({"Velmora Road", "Velmora", "Velmoras"}));
}

TEST(BuildArtistList, IgnoresCaseAndFollowsTheLocale)
{
    BrowserRig rig(artistsNamed(L({"zeta", "Émile", "alpha", "Beta", "eve"})));
    EXPECT_EQ(BrowserRig::items(rig.w.lstArtists), L({"alpha", "Beta", "Émile", "eve", "zeta"}));
    EXPECT_EQ(rig.w.lstArtists.text(0), QStringLiteral("All (5 Artists)"));
}

TEST(BuildArtistList, EmptyLibraryGivesOnlyElementZero)
{
    BrowserRig rig(std::vector<ArtistRecord>{});
    rig.browser.BuildArtistList();
    EXPECT_EQ(rig.s().ArtistMap, RowMap{0});
}

TEST(SortAlbums, RuleAPutsAccentedLettersAfterZAndKeepsVisitingOrderOnTies)
{
    // With the All artist row current every album is listed; "Same" of artist 0 before "same"
    // of artist 1 (library order, although artist 1 sorts first in the artist list).
    BrowserRig rig({
        makeArtist(QStringLiteral("Zed"), {makeAlbum(QStringLiteral("Same"), {makeTrack(QStringLiteral("a"))}),
                                           makeAlbum(QStringLiteral("écho"), {makeTrack(QStringLiteral("b"))})}),
        makeArtist(QStringLiteral("Abe"), {makeAlbum(QStringLiteral("zulu"), {makeTrack(QStringLiteral("c"))}),
                                           makeAlbum(QStringLiteral("same"), {makeTrack(QStringLiteral("d"))}),
                                           makeAlbum(QStringLiteral("Echo"), {makeTrack(QStringLiteral("e"))})}),
    });
    EXPECT_EQ(rig.w.lstAlbums.texts(), L({"All (5 Albums)", "Echo", "Same", "same", "zulu", "écho"}));
    EXPECT_EQ(rig.s().AlbumMapArtist, (RowMap{0, 1, 0, 1, 1, 0}));
    EXPECT_EQ(rig.s().AlbumMapAlbum, (RowMap{0, 2, 0, 1, 0, 1}));
}

TEST(SortTracks, TrackNumbersAsNumbersThenTitlesIgnoringCaseThenLibraryOrder)
{
    BrowserRig rig(
        {makeArtist(QStringLiteral("A"),
                    {makeAlbum(QStringLiteral("One"),
                               {makeTrack(QStringLiteral("ten"), 10), makeTrack(QStringLiteral("two"), 2),
                                makeTrack(QStringLiteral("one"), 1), makeTrack(QStringLiteral("Bee"), 0),
                                makeTrack(QStringLiteral("apple"), 0), makeTrack(QStringLiteral("bee"), 0),
                                makeTrack(QStringLiteral("éclair"), 0), makeTrack(QStringLiteral("Zoo"), 0)})})});
    rig.clickAlbum(QStringLiteral("One"));
    EXPECT_EQ(BrowserRig::items(rig.w.lstSongs), L({"apple", "Bee", "bee", "Zoo", "éclair", "one", "two", "ten"}));
    // "Bee" (index 3) before "bee" (index 5): equal under rule A, library order kept.
    EXPECT_EQ(rig.s().SongMapTrack, (RowMap{0, 4, 3, 5, 7, 6, 2, 1, 0}));
}

TEST(SortTracks5, SeveralAlbumsByTitleAloneWithCollectionNumbersBreakingTies)
{
    // Album "A" holds tracks collected as numbers 1..11 and album "B" number 12; the titles
    // equal to "dup" are numbers 3 and 12: 12's key ends in 122, 3's in 31, so 12 comes first.
    std::vector<TrackRecord> a;
    for (int i = 1; i <= 11; ++i)
        a.push_back(
            makeTrack(i == 3 ? QStringLiteral("dup") : QStringLiteral("x%1").arg(i, 2, 10, QLatin1Char('0')), i));
    BrowserRig rig(
        {makeArtist(QStringLiteral("Solo"), {makeAlbum(QStringLiteral("A"), a),
                                             makeAlbum(QStringLiteral("B"), {makeTrack(QStringLiteral("DUP"), 1)})})});
    rig.clickArtist(QStringLiteral("Solo"));
    ASSERT_EQ(rig.w.lstAlbums.currentRow(), 0);
    const QStringList songs = BrowserRig::items(rig.w.lstSongs);
    ASSERT_EQ(songs.size(), 12);
    EXPECT_EQ(songs.mid(0, 2), L({"DUP", "dup"}));
    EXPECT_EQ(rig.s().SongMapAlbumRow[1], 2);  // album row 2 is "B"
}

TEST(SortTracks5, AccentedTitlesSortAmongTheirLetterInTheLocale)
{
    BrowserRig rig({makeArtist(
        QStringLiteral("S"),
        {makeAlbum(QStringLiteral("A"),
                   {makeTrack(QStringLiteral("zebra"), 1), makeTrack(QStringLiteral("éclair"), 2)}),
         makeAlbum(QStringLiteral("B"), {makeTrack(QStringLiteral("fig"), 1), makeTrack(QStringLiteral("Eel"), 2)})})});
    // Both All rows current after the load: the whole-library list, by title under the locale.
    EXPECT_EQ(BrowserRig::items(rig.w.lstSongs), L({"éclair", "Eel", "fig", "zebra"}));
    // One album current: rule A, where é comes after z.
    rig.clickAlbum(QStringLiteral("A"));
    EXPECT_EQ(BrowserRig::items(rig.w.lstSongs), L({"zebra", "éclair"}));
}

TEST(SortTracks5, OneAlbumUnderTheAllRowKeepsTrackNumberOrder)
{
    BrowserRig rig(
        {makeArtist(QStringLiteral("S"), {makeAlbum(QStringLiteral("A"), {makeTrack(QStringLiteral("b"), 2),
                                                                          makeTrack(QStringLiteral("a"), 10),
                                                                          makeTrack(QStringLiteral("c"), 1)})}),
         makeArtist(QStringLiteral("T"), {makeAlbum(QStringLiteral("X"), {makeTrack(QStringLiteral("x"), 1)})})});
    rig.clickArtist(QStringLiteral("S"));
    EXPECT_EQ(rig.w.lstAlbums.texts(), L({"All (1 Album)", "A"}));
    EXPECT_EQ(BrowserRig::items(rig.w.lstSongs), L({"c", "b", "a"}));
    rig.clickAlbum(QStringLiteral("A"));
    EXPECT_EQ(BrowserRig::items(rig.w.lstSongs), L({"c", "b", "a"}));
}

}  // namespace
}  // namespace quillet::test
