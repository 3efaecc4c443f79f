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
                                           const std::vector<qint32>& numbers) const
{
    const std::size_t n = texts.size();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(n);
    QString key;  // one buffer for every key: its capacity is reused
    for (std::size_t i = 0; i < n; ++i) {
        key.resize(0);
        key.append(*texts[i]);
        appendNumberAndDigitCount(key, numbers[i]);
        keys.push_back(m_collator.sortKey(key));
    }

    std::vector<std::size_t> positions(n);
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    std::stable_sort(positions.begin(), positions.end(), [&keys](std::size_t a, std::size_t b) {
        return keys[a].compare(keys[b]) < 0;
    });

    std::vector<qint32> result;
    result.reserve(n);
    for (std::size_t p : positions)
        result.push_back(numbers[p]);
    return result;
}

}  // namespace quillet
