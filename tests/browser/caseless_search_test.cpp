// The search ignores letter case by the one caseless rule that groups the artists: final sigma
// and ß are found whichever way they are typed.

#include "browser_rig.h"

namespace quillet::test {
namespace {

std::vector<ArtistRecord> sample()
{
    return {
        makeArtist(QStringLiteral("ΟΔΟΣ"), {makeAlbum(QStringLiteral("Δρόμοι"), {makeTrack(QStringLiteral("Ένα"), 1, 1, 1 << 20)})}),
        makeArtist(QStringLiteral("Straße"), {makeAlbum(QStringLiteral("Weg"), {makeTrack(QStringLiteral("Eins"), 1, 1, 1 << 20)})}),
        makeArtist(QStringLiteral("Other"), {makeAlbum(QStringLiteral("Album"), {makeTrack(QStringLiteral("Song"), 1, 1, 1 << 20)})}),
    };
}

TEST(CaselessSearch, FindsEverySpellingOfAName)
{
    struct Case {
        const char* typed;
        QStringList artists;
    };
    const Case cases[] = {
        {"οδος", {"ΟΔΟΣ"}},
        {"ΟΔΟΣ", {"ΟΔΟΣ"}},
        {"STRASSE", {"Straße"}},
        {"strasse", {"Straße"}},
        {"STRAẞE", {"Straße"}},
        {"other", {"Other"}},
    };
    for (const Case& c : cases) {
        BrowserRig rig(sample());
        rig.type(QString::fromUtf8(c.typed));
        EXPECT_EQ(BrowserRig::items(rig.w.lstArtists), c.artists) << c.typed;
    }
}

}  // namespace
}  // namespace quillet::test
