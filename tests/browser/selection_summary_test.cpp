// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The selection summary's size text: powers of two, every step truncated.

#include "browser_rig.h"

namespace quillet::test {
namespace {

TEST(GetSizeInText, TruncatesEveryUnit)
{
    constexpr double KB = 1024.0, MB = 1048576.0, GB = 1073741824.0;
    struct Case {
        double bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 KB"},
        {1023, "0 KB"},
        {1024, "1 KB"},
        {MB - 1, "1023 KB"},
        {MB, "1.0 MB"},
        {MB + 512 * KB, "1.5 MB"},
        {MB + 1023 * KB, "1.9 MB"},  // 9.99 tenths
        {MB + 1023 * KB + 1023, "1.9 MB"},
        {1023 * MB + 1023 * KB, "1023.9 MB"},
        {GB, "1.00 GB"},
        {GB + 51 * MB, "1.04 GB"},  // 4.98 hundredths
        {GB + 512 * MB, "1.50 GB"},
        {GB + 10 * MB, "1.00 GB"},  // 0.97 hundredths: the leading zero stays
        {GB + 11 * MB, "1.01 GB"},
        {1024 * GB, "1024.00 GB"},
        {3 * GB + 1023 * MB + 1023 * KB, "3.99 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Browser::GetSizeInText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(CalculateSize, NothingTickedShowsZeroOfTheLibrary)
{
    BrowserRig rig(
        {makeArtist(QStringLiteral("A"),
                    {makeAlbum(QStringLiteral("X"), {makeTrack(QStringLiteral("t"), 1, 1, 3 * 1073741824LL)})})});
    EXPECT_EQ(rig.w.lblMessage.text(), QStringLiteral("Selected: 0 KB of 3.00 GB"));
    EXPECT_EQ(rig.w.prgCopy.value, 0.0f);
    EXPECT_FLOAT_EQ(rig.w.prgCopy.maximum, 3.0f * 1073741824.0f);
    rig.w.lstSongs.userTick(1);
    EXPECT_EQ(rig.w.lblMessage.text(), QStringLiteral("Selected: 3.00 GB of 3.00 GB"));
    EXPECT_EQ(rig.s().SelectedSize, 3.0 * 1073741824.0);
}

}  // namespace
}  // namespace quillet::test
