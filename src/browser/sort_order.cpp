#include "browser/sort_order.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace quillet {

QString SortKey(const QString& text, qint32 number)
{
    const QString k = QString::number(number < 0 ? -qint64(number) : qint64(number));
    // No number here has more than nine digits (row and artist counts are far below 10^9), so
    // the digit count is always one character.
    return text + k + QString::number(k.size());
}

SortedListOrder::SortedListOrder(const QLocale& locale) : m_collator(locale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(false);     // digits compare as characters: 102 before 91
    m_collator.setIgnorePunctuation(false);
}

namespace {

// The fewest keys kept before older ones are let go: a whole library of this size and more.
constexpr std::size_t kMinKeptKeys = 100000;

// Appends `number` in decimal and its digit count to `key`, as SortKey does, without allocating.
void appendNumberAndDigitCount(QString& key, qint32 number)
{
    char16_t digits[10];
    int count = 0;
    quint32 value = number < 0 ? 0u - static_cast<quint32>(number) : static_cast<quint32>(number);
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count - 1; i >= 0; --i)
        key.append(QChar(digits[i]));
    key.append(QChar(static_cast<char16_t>(u'0' + count)));
}

}  // namespace

std::vector<qint32> SortedListOrder::order(const std::vector<const QString*>& texts,
                                           const std::vector<qint32>& numbers)
{
    const std::size_t n = texts.size();
    // Enough for the largest order so far twice over (the whole library and a search that
    // keeps most of it); beyond that the keys of older orders go.
    m_largestOrder = std::max(m_largestOrder, n);
    const std::size_t limit = std::max(kMinKeptKeys, 2 * m_largestOrder);
    if (m_entries.size() + n > limit)
        forgetKeys();

    // Room for every key of this order up front: the index is not rehashed while it fills.
    m_index.reserve(static_cast<qsizetype>(m_entries.size() + n));
    if (m_entries.capacity() < m_entries.size() + n)
        m_entries.reserve(std::max(m_entries.size() + n, 2 * m_entries.capacity()));
    std::vector<std::size_t> entryOf(n);
    QString key;  // one buffer for every key text: its capacity is reused
    for (std::size_t i = 0; i < n; ++i) {
        key.resize(0);
        key.append(*texts[i]);
        appendNumberAndDigitCount(key, numbers[i]);
        const auto found = m_index.constFind(key);
        if (found != m_index.cend()) {
            entryOf[i] = found.value();
        } else {
            entryOf[i] = m_entries.size();
            m_entries.push_back({m_collator.sortKey(key)});
            m_index.insert(key, entryOf[i]);
        }
    }

    std::vector<std::size_t> positions(n);
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    const quint32 batch = n > 0 ? m_entries[entryOf[0]].batch : 0;
    const bool ranked = batch != 0 && std::all_of(entryOf.begin(), entryOf.end(), [&](std::size_t e) {
        return m_entries[e].batch == batch;
    });
    if (ranked) {
        // Every key was ranked by one earlier order: the ranks compare as the keys do.
        std::vector<quint32> rank(n);
        for (std::size_t i = 0; i < n; ++i)
            rank[i] = m_entries[entryOf[i]].rank;
        std::stable_sort(positions.begin(), positions.end(),
                         [&rank](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
    } else {
        auto keyAt = [&](std::size_t i) -> const QCollatorSortKey& { return m_entries[entryOf[i]].key; };
        std::stable_sort(positions.begin(), positions.end(),
                         [&](std::size_t a, std::size_t b) { return keyAt(a).compare(keyAt(b)) < 0; });
        // Rank this order's keys for the next ones.
        const quint32 thisBatch = ++m_lastBatch;
        quint32 rank = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (k > 0 && keyAt(positions[k - 1]).compare(keyAt(positions[k])) != 0)
                ++rank;
            Entry& e = m_entries[entryOf[positions[k]]];
            e.batch = thisBatch;
            e.rank = rank;
        }
    }

    std::vector<qint32> result;
    result.reserve(n);
    for (std::size_t p : positions)
        result.push_back(numbers[p]);
    return result;
}

void SortedListOrder::forgetKeys()
{
    m_index.clear();
    m_index.squeeze();
    m_entries.clear();
    m_entries.shrink_to_fit();
}

}  // namespace quillet
