// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The search ignores letter case by the one caseless rule that groups the artists: final sigma
// and ß are found whichever way they are typed.

#include "browser_rig.h"

namespace quillet::test {
namespace {

/// One artist, album and song of the given names.
ArtistRecord artist(const char* name, const char* album, const char* title)
{
    return makeArtist(QString::fromUtf8(name),
                      {makeAlbum(QString::fromUtf8(album), {makeTrack(QString::fromUtf8(title), 1, 1, 1 << 20)})});
}

std::vector<ArtistRecord> sample()
{
    return {artist("ΟΔΟΣ", "Δρόμοι", "Ένα"), artist("Straße", "Weg", "Eins"), artist("Other", "Album", "Song")};
}

TEST(CaselessSearch, FindsEverySpellingOfAName)
{
    struct Case {
        const char* typed;
        QStringList artists;
    };
    const Case cases[] = {
        {"οδος", {"ΟΔΟΣ"}},      {"ΟΔΟΣ", {"ΟΔΟΣ"}},     {"STRASSE", {"Straße"}},
        {"strasse", {"Straße"}}, {"STRAẞE", {"Straße"}}, {"other", {"Other"}},
    };
    for (const Case& c : cases) {
        BrowserRig rig(sample());
        rig.type(QString::fromUtf8(c.typed));
        EXPECT_EQ(BrowserRig::items(rig.w.lstArtists), c.artists) << c.typed;
    }
}

}  // namespace
}  // namespace quillet::test
