// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "library/huge_page_allocator.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

// The big arrays of a load live in mappings of their own that begin on a huge-page boundary and
// are advised as huge pages where whole huge pages of the array lie; the rest is plain memory.

namespace quillet {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

using BigArray = std::vector<quint64, HugePageAllocator<quint64>>;

/// The flags /proc/self/smaps gives the mapping that holds `address`, if one does.
std::optional<QStringList> mappingFlags(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto at = reinterpret_cast<quint64>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        // A mapping's own line ("begin-end perms offset dev inode path") begins with its range;
        // its fields' lines with their names ("VmFlags:").
        if (dash > 0 && space > dash && !line.left(dash).contains(':')) {
            bool okBegin = false;
            bool okEnd = false;
            const quint64 begin = line.left(dash).toULongLong(&okBegin, 16);
            const quint64 end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
            inside = okBegin && okEnd && begin <= at && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return QString::fromLatin1(line.mid(8)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    return std::nullopt;
}

struct Case {
    std::size_t bytes;
    bool mapped;          // in a mapping of its own, on a huge-page boundary
    std::size_t advised;  // bytes from the start advised as huge pages
};

TEST(HugePageAllocator, BigArraysBeginOnAHugePageAndOnlyTheirHugePartsAreAdvised)
{
    const Case cases[] = {
        {4096, false, 0},
        {(std::size_t{1} << 20) - 8, false, 0},
        {std::size_t{1} << 20, true, kHugePage},    // half a huge page: the one huge page
        {kHugePage + 100 * 1024, true, kHugePage},  // a small tail stays in small pages
        {4160000, true, 2 * kHugePage},             // the details of 40 000 tracks: a tail of nearly a huge page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        BigArray array;
        array.reserve(c.bytes / sizeof(quint64));
        const auto start = reinterpret_cast<std::uintptr_t>(array.data());
        EXPECT_EQ(start % kHugePage == 0, c.mapped);
        if (!c.mapped)
            continue;
        const std::optional<QStringList> flags = mappingFlags(array.data());
        ASSERT_TRUE(flags);
        EXPECT_TRUE(flags->contains(QStringLiteral("hg"))) << flags->join(QLatin1Char(' ')).toStdString();
        // The advice reaches the array's last advised byte.
        const std::optional<QStringList> lastAdvised =
            mappingFlags(reinterpret_cast<const char*>(array.data()) + std::min(c.advised, c.bytes) - 1);
        ASSERT_TRUE(lastAdvised);
        EXPECT_TRUE(lastAdvised->contains(QStringLiteral("hg")));
        // Past the advised part, what is left of the array is in a mapping without the advice.
        if (c.advised < c.bytes) {
            const std::optional<QStringList> tail =
                mappingFlags(reinterpret_cast<const char*>(array.data()) + c.advised);
            ASSERT_TRUE(tail);
            EXPECT_FALSE(tail->contains(QStringLiteral("hg")));
        }
    }
}

TEST(HugePageAllocator, ArraysKeepTheirValuesAsTheyGrowMoveAndShrink)
{
    // Grown from heap memory to mappings and back, moved, swapped and freed (the sanitizers see
    // any unmapping of the wrong length or of memory still used).
    BigArray grown;
    for (quint64 i = 0; i < 600000; ++i)
        grown.push_back(i * 3);
    BigArray moved = std::move(grown);
    BigArray small(10, 7);
    moved.swap(small);
    ASSERT_EQ(small.size(), 600000u);
    ASSERT_EQ(moved.size(), 10u);
    for (quint64 i = 0; i < small.size(); ++i)
        ASSERT_EQ(small[i], i * 3);
    small.resize(100);
    small.shrink_to_fit();
    EXPECT_EQ(std::accumulate(small.begin(), small.end(), quint64{0}), 3 * 99 * 100 / 2);
    BigArray copy = small;
    EXPECT_EQ(copy, small);
}

}  // namespace
}  // namespace quillet
