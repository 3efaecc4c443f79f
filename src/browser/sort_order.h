// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QCollator>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class QLocale;
struct UCollator;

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
///
/// Every sort key ends in ASCII digits (the item's number and its digit count), and so do many
/// texts ("Track 12", "Chapter 3"). So a sort key is split into its stem, the text without its
/// last ASCII digits, and its tail, those digits and the number's. Where the collation's keys
/// have the usual layout (ICU: primary weights, byte 01, secondary weights), a digit neither
/// joins the characters before it nor reorders with them, and the ten digits have ten rising
/// primary weights, checked once when the order is made:
///  - two keys with equal stems' keys compare as their tails do, digit by digit;
///  - two keys whose stems' primary weights differ before either stem ends compare as the stems;
///  - else (one stem's primary weights begin the other's) the stem followed by the tail's first
///    digit decides, or, when that does not, the two whole keys.
/// So a collation key is computed once per distinct stem, kept for later orders (a search
/// orders the same texts again), in one buffer of bytes compared with memcmp. Without that
/// layout (the C locale, another collation back end) each whole key is computed, as before.
/// An order given again place by place (the first letter of a search, which every song
/// matches) gives back the outcome kept from last time without reading the texts.
class SortedListOrder {
  public:
    explicit SortedListOrder(const QLocale& locale);
    ~SortedListOrder();
    SortedListOrder(const SortedListOrder&) = delete;
    SortedListOrder& operator=(const SortedListOrder&) = delete;

    /// The numbers ordered by the sort keys of (texts[i], numbers[i]); keys that collate equal
    /// keep their given order. `texts` point into the tree, which must not change during the call.
    std::vector<qint32> order(const std::vector<const QString*>& texts, const std::vector<qint32>& numbers);

    /// Lets go of the kept collation keys.
    void forgetKeys();
    /// How many collation keys of stems are kept.
    qsizetype keptKeys() const { return static_cast<qsizetype>(m_stems.size()); }

    const QCollator& collator() const { return m_collator; }

  private:
    /// A distinct stem: its text (sharing the tree's characters where it can), its collation
    /// key's place in m_keys, and its rank among all kept stems (equal keys share one).
    struct Stem {
        QString text;
        quint32 key = 0;
        quint32 keySize = 0;
        quint32 primarySize = 0;  // the key's bytes before its first 01
        quint32 rank = 0;
    };
    /// One key of the ranking: its bytes and the last rank whose key begins with this key's
    /// primary weights (itself when no other does).
    struct Rank {
        quint32 key = 0;
        quint32 keySize = 0;
        quint32 primarySize = 0;
        quint32 reach = 0;
        quint32 stem = 0;  // one stem of this key
    };
    static constexpr std::size_t kNoStem = ~std::size_t{0};

    bool icuKeysAreSplittable();
    std::vector<qint32> orderByWholeKeys(const std::vector<const QString*>& texts,
                                         const std::vector<qint32>& numbers) const;
    std::size_t findStem(QStringView stem, std::size_t hash) const;
    std::size_t addStem(QStringView stem, const QString& whole, std::size_t hash);
    void insertIntoIndex(std::size_t stem, std::size_t hash);
    void growIndex(std::size_t stems);
    void rankStems();
    /// Appends the ICU collation key of `text` to `bytes`; returns its size.
    quint32 appendKey(std::string& bytes, QStringView text) const;
    /// The key of stem `stem` followed by the digit `digit`, computed on first use.
    std::pair<quint32, quint32> stemAndDigitKey(quint32 stem, char digit);

    QCollator m_collator;
    UCollator* m_icu = nullptr;  // the same collation as m_collator, for keys as bytes; null: none
    std::string m_keys;          // the stems' keys, and those of stems followed by one digit
    std::vector<Stem> m_stems;
    std::vector<std::size_t> m_hashes;  // each stem's hash, for growing the index
    // An open-addressing index over m_stems by text: stem + 1 per slot, 0 empty. Its size is a
    // power of two, at least twice the stems, so probe runs stay short.
    std::vector<quint32> m_slots;
    std::vector<Rank> m_ranks;  // the kept stems' distinct keys in order, once rankStems ran
    bool m_ranked = true;       // m_ranks covers every kept stem
    std::unordered_map<quint32, std::pair<quint32, quint32>> m_digitKeys;  // stem * 10 + digit
    std::size_t m_largestOrder = 0;                                        // the most items one order has had
    /// The last orders of four sizes (the artists and the songs of the full library and of a
    /// search), their texts and numbers place by place and their outcome.
    struct Recent {
        std::vector<QString> texts;
        std::vector<qint32> numbers;
        std::vector<qint32> result;
    };
    std::array<Recent, 4> m_recent;
    std::size_t m_nextRecent = 0;  // the one to replace by an order of another size
};

}  // namespace quillet
