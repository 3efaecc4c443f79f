#pragma once

#include <QCollator>
#include <QString>

#include <vector>

class QLocale;

namespace quillet {

/// The sort key of an item in the sorted list: `text`, then `number` in decimal (no sign, no
/// leading zeros), then the count of those digits as one digit. Velmora with 12 gives
/// Velmora122. Because the number follows the text directly, equal texts are ordered by their
/// numbers' digits compared as text, and a text that begins a longer one is placed by the
/// number's first digit against the longer text's next character.
QString SortKey(const QString& text, qint32 number);

/// Rule A: both texts lower-cased, then compared by UTF-16 code unit; a text that begins the
/// other is the smaller. Not a locale collation: an accented small letter sorts after z.
/// Takes texts already lower-cased, so that each text is lowered once per sort.
inline bool RuleALess(const QString& loweredA, const QString& loweredB)
{
    return QString::compare(loweredA, loweredB, Qt::CaseSensitive) < 0;
}

/// Rule B, the order of the sorted list (`lstSort`): sort keys compared whole, ignoring letter
/// case, in one locale's collation. The window uses the system locale; tests pin en_US.
/// Not thread-safe (QCollator); the browser owns one.
class SortedListOrder {
public:
    explicit SortedListOrder(const QLocale& locale);

    /// The numbers ordered by the sort keys of (texts[i], numbers[i]). Each key is computed once;
    /// keys that collate equal keep their given order.
    /// `texts` point into the tree, which must not change during the call.
    std::vector<qint32> order(const std::vector<const QString*>& texts, const std::vector<qint32>& numbers) const;

    const QCollator& collator() const { return m_collator; }

private:
    QCollator m_collator;
};

}  // namespace quillet
