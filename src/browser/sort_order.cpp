// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "browser/sort_order.h"

#include "browser/prefetch.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <unicode/ucol.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <string_view>

namespace quillet {

QString SortKey(const QString& text, qint32 number)
{
    const QString k = QString::number(number < 0 ? -qint64(number) : qint64(number));
    // No number here has more than nine digits (row and artist counts are far below 10^9), so
    // the digit count is always one character.
    return text + k + QString::number(k.size());
}

namespace {

// The fewest stems kept before older ones are let go: a whole library of this size and more.
constexpr std::size_t kMinKeptKeys = 100000;
// A tail (the text's last ASCII digits, the number, its digit count) is held in 16 bytes.
constexpr std::size_t kTailBytes = 16;

quint32 magnitude(qint32 number)
{
    return number < 0 ? 0u - static_cast<quint32>(number) : static_cast<quint32>(number);
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

/// The digits SortKey appends for `number`: the number in decimal, then its digit count.
struct NumberDigits {
    char digits[12];
    std::size_t size = 0;

    explicit NumberDigits(qint32 number)
    {
        char reversed[10];
        std::size_t count = 0;
        quint32 value = magnitude(number);
        do {
            reversed[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        const std::size_t digitCount = count;
        while (count > 0)
            digits[size++] = reversed[--count];
        if (digitCount >= 10)
            digits[size++] = '1';
        digits[size++] = static_cast<char>('0' + digitCount % 10);
    }
};

// The length of `text` without its last ASCII digits, as many of them as fit in a tail beside
// `number`'s digits.
qsizetype stemLength(QStringView text, const NumberDigits& number)
{
    const auto room = static_cast<qsizetype>(kTailBytes - number.size);
    qsizetype n = text.size();
    while (n > 0 && text.size() - n < room && isAsciiDigit(text[n - 1]))
        --n;
    return n;
}

// A hash of a text for the stems' index, a few multiplications per eight bytes: qHash's seeded
// hash cost more than the rest of a look-up, and the texts are no one's chosen input.
std::size_t hashOf(QStringView text)
{
    constexpr quint64 kMul = 0x9E3779B97F4A7C15u;
    auto mix = [](quint64 h, quint64 word) {
        h = (h ^ word) * kMul;
        return h ^ (h >> 29);
    };
    quint64 h = mix(0, static_cast<quint64>(text.size()));
    const char* bytes = reinterpret_cast<const char*>(text.data());
    std::size_t left = static_cast<std::size_t>(text.size()) * sizeof(QChar);
    for (; left >= 8; left -= 8, bytes += 8) {
        quint64 word;
        std::memcpy(&word, bytes, 8);
        h = mix(h, word);
    }
    if (left > 0) {
        quint64 word = 0;
        std::memcpy(&word, bytes, left);
        h = mix(h, word);
    }
    return static_cast<std::size_t>(mix(h, h >> 32));
}

// The bytes of a key before its first 01 (ICU's level separator): its primary weights.
quint32 primarySize(std::string_view key)
{
    const std::size_t at = key.find('\x01');
    return static_cast<quint32>(at == std::string_view::npos ? key.size() : at);
}

// Where two keys first differ (the shorter one's size when one begins the other).
std::size_t mismatch(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

/// One item of an order: its tail's digits as two big-endian words padded with zero bytes (a
/// digit is above zero, so a tail that begins a longer one is the smaller, as in the collation),
/// the rank of its stem's key and its place in the call.
struct Item {
    quint64 tailHigh;
    quint64 tailLow;
    quint32 rank;
    quint32 index;
};

int compareTails(const Item& a, const Item& b)
{
    if (a.tailHigh != b.tailHigh)
        return a.tailHigh < b.tailHigh ? -1 : 1;
    if (a.tailLow != b.tailLow)
        return a.tailLow < b.tailLow ? -1 : 1;
    return 0;
}

char firstTailDigit(const Item& item)
{
    return static_cast<char>(item.tailHigh >> 56);
}

}  // namespace

SortedListOrder::SortedListOrder(const QLocale& locale) : m_collator(locale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(false);  // digits compare as characters: 102 before 91
    m_collator.setIgnorePunctuation(false);

    // QCollator has no C-locale collator of ICU (its keys there are the UTF-8 bytes).
    if (locale.language() == QLocale::C)
        return;
    // The collator QCollator opens for these settings, opened again so that its keys can be
    // read as bytes (QCollatorSortKey hides them).
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.bcp47Name().toLatin1().replace('-', '_');
    m_icu = ucol_open(name.constData(), &status);
    if (U_FAILURE(status) || !m_icu) {
        m_icu = nullptr;
        return;
    }
    ucol_setAttribute(m_icu, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(m_icu, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(m_icu, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(m_icu, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status) || !icuKeysAreSplittable()) {
        ucol_close(m_icu);
        m_icu = nullptr;
    }
}

SortedListOrder::~SortedListOrder()
{
    if (m_icu)
        ucol_close(m_icu);
}

bool SortedListOrder::icuKeysAreSplittable()
{
    // The same order as QCollator's on characters that tailorings move about.
    static const char16_t* const kProbes[] = {u"0",      u"1",
                                              u"9",      u"10",
                                              u" ",      u"-",
                                              u"_",      u".",
                                              u"'",      u"a",
                                              u"A",      u"b",
                                              u"e",      u"é",
                                              u"f",      u"o",
                                              u"ö",      u"z",
                                              u"ae",     u"æ",
                                              u"aa",     u"å",
                                              u"ä",      u"ø",
                                              u"þ",      u"ss",
                                              u"ß",      u"c",
                                              u"ch",     u"ç",
                                              u"h",      u"i",
                                              u"ı",      u"İ",
                                              u"l",      u"ll",
                                              u"n",      u"ñ",
                                              u"u",      u"ü",
                                              u"y",      u"Song",
                                              u"song 1", u"Song1",
                                              u"\u0E40", u"\u0E40\u0E01",
                                              u"\u3042", u"\u30FC"};
    std::vector<std::string> keys;
    for (const char16_t* probe : kProbes) {
        std::string key;
        appendKey(key, QStringView(probe));
        keys.push_back(std::move(key));
    }
    // Both orders are total, so agreeing on each pair of neighbours in one of them is agreeing
    // on every pair.
    std::vector<std::size_t> byKey(std::size(kProbes));
    std::iota(byKey.begin(), byKey.end(), std::size_t{0});
    std::sort(byKey.begin(), byKey.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    for (std::size_t k = 1; k < byKey.size(); ++k) {
        const std::size_t i = byKey[k - 1];
        const std::size_t j = byKey[k];
        const int qt = m_collator.compare(QStringView(kProbes[i]), QStringView(kProbes[j]));
        if ((qt < 0) != (keys[i] < keys[j]) || (qt == 0) != (keys[i] == keys[j]))
            return false;
    }
    // The layout: primary weights, 01, the rest; each digit one rising primary weight; a digit
    // after a text adds its weight to the text's primary weights and changes none of them.
    std::string previous;
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        std::string digit;
        appendKey(digit, QStringView(&d, 1));
        const std::string_view primary = std::string_view(digit).substr(0, primarySize(digit));
        if (primary.empty() || primary.size() == digit.size() || (d > u'0' && previous >= primary))
            return false;
        previous = primary;
        for (std::size_t i = 0; i < std::size(kProbes); ++i) {
            std::string withDigit;
            appendKey(withDigit, QString::fromUtf16(kProbes[i]) + QChar(d));
            const std::string_view stem(keys[i]);
            const quint32 p = primarySize(stem);
            if (p == stem.size() || primarySize(withDigit) <= p
                || std::string_view(withDigit).substr(0, p) != stem.substr(0, p))
                return false;
        }
    }
    return true;
}

quint32 SortedListOrder::appendKey(std::string& bytes, QStringView text) const
{
    const std::size_t at = bytes.size();
    const auto length = static_cast<int32_t>(text.size());
    auto room = static_cast<int32_t>(3 * text.size() + 16);
    bytes.resize(at + static_cast<std::size_t>(room));
    const auto* utf16 = reinterpret_cast<const UChar*>(text.data());
    int32_t size = ucol_getSortKey(m_icu, utf16, length, reinterpret_cast<uint8_t*>(bytes.data() + at), room);
    if (size > room) {
        room = size;
        bytes.resize(at + static_cast<std::size_t>(room));
        size = ucol_getSortKey(m_icu, utf16, length, reinterpret_cast<uint8_t*>(bytes.data() + at), room);
    }
    bytes.resize(at + static_cast<std::size_t>(std::max(size, 0)));
    return static_cast<quint32>(std::max(size, 0));
}

std::size_t SortedListOrder::findStem(QStringView stem, std::size_t hash) const
{
    if (m_slots.empty())
        return kNoStem;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const quint32 slot = m_slots[s];
        if (slot == 0)
            return kNoStem;
        const std::size_t e = slot - 1;
        if (m_hashes[e] == hash && QStringView(m_stems[e].text) == stem)
            return e;
    }
}

void SortedListOrder::insertIntoIndex(std::size_t stem, std::size_t hash)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t s = hash & mask;
    while (m_slots[s] != 0)
        s = (s + 1) & mask;
    m_slots[s] = static_cast<quint32>(stem + 1);
}

void SortedListOrder::growIndex(std::size_t stems)
{
    if (m_slots.size() >= 2 * stems)
        return;
    m_slots.assign(std::bit_ceil(std::max<std::size_t>(2 * stems, 1024)), 0);
    for (std::size_t e = 0; e < m_stems.size(); ++e)
        insertIntoIndex(e, m_hashes[e]);
}

std::size_t SortedListOrder::addStem(QStringView stem, const QString& whole, std::size_t hash)
{
    Stem s;
    // A stem that is its whole text shares the tree's characters; characters the string does
    // not own (QString::fromRawData) may change under it later, so those are copied.
    s.text = stem.size() == whole.size() && whole.data_ptr().isMutable() ? whole : stem.toString();
    s.key = static_cast<quint32>(m_keys.size());
    s.keySize = appendKey(m_keys, stem);
    s.primarySize = primarySize(std::string_view(m_keys).substr(s.key, s.keySize));
    m_stems.push_back(std::move(s));
    m_hashes.push_back(hash);
    insertIntoIndex(m_stems.size() - 1, hash);
    m_ranked = false;
    return m_stems.size() - 1;
}

void SortedListOrder::rankStems()
{
    const std::string_view keys(m_keys);
    auto keyOf = [&](quint32 stem) { return keys.substr(m_stems[stem].key, m_stems[stem].keySize); };
    std::vector<quint32> byKey(m_stems.size());
    std::iota(byKey.begin(), byKey.end(), quint32{0});
    std::sort(byKey.begin(), byKey.end(), [&](quint32 a, quint32 b) { return keyOf(a) < keyOf(b); });
    m_ranks.clear();
    for (const quint32 stem : byKey) {
        if (m_ranks.empty() || keyOf(m_ranks.back().stem) != keyOf(stem)) {
            const Stem& s = m_stems[stem];
            m_ranks.push_back({s.key, s.keySize, s.primarySize, 0, stem});
        }
        m_stems[stem].rank = static_cast<quint32>(m_ranks.size() - 1);
    }
    // The keys that begin with one key's primary weights follow it: an open run of such keys is
    // a stack, each primary part beginning the next.
    std::vector<quint32> open;
    for (quint32 r = 0; r < m_ranks.size(); ++r) {
        const std::string_view key = keys.substr(m_ranks[r].key, m_ranks[r].keySize);
        while (!open.empty()) {
            const Rank& top = m_ranks[open.back()];
            if (key.substr(0, top.primarySize) == keys.substr(top.key, top.primarySize))
                break;
            m_ranks[open.back()].reach = r - 1;
            open.pop_back();
        }
        open.push_back(r);
    }
    for (const quint32 r : open)
        m_ranks[r].reach = static_cast<quint32>(m_ranks.size() - 1);
    m_ranked = true;
}

std::pair<quint32, quint32> SortedListOrder::stemAndDigitKey(quint32 stem, char digit)
{
    const quint32 id = stem * 10 + static_cast<quint32>(digit - '0');
    const auto found = m_digitKeys.find(id);
    if (found != m_digitKeys.end())
        return found->second;
    const QString text = m_stems[stem].text + QChar(QLatin1Char(digit));
    const auto at = static_cast<quint32>(m_keys.size());
    const quint32 size = appendKey(m_keys, text);
    m_digitKeys.emplace(id, std::pair{at, size});
    return {at, size};
}

std::vector<qint32> SortedListOrder::orderByWholeKeys(const std::vector<const QString*>& texts,
                                                      const std::vector<qint32>& numbers) const
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        keys.push_back(m_collator.sortKey(SortKey(*texts[i], numbers[i])));
    std::vector<std::size_t> positions(texts.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    std::stable_sort(positions.begin(), positions.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<qint32> result;
    result.reserve(positions.size());
    for (const std::size_t p : positions)
        result.push_back(numbers[p]);
    return result;
}

std::vector<qint32> SortedListOrder::order(const std::vector<const QString*>& texts, const std::vector<qint32>& numbers)
{
    if (!m_icu)
        return orderByWholeKeys(texts, numbers);
    const std::size_t n = texts.size();
    // Enough for the largest order so far twice over (the whole library and the artists, or a
    // second library); beyond that the stems of older orders go.
    m_largestOrder = std::max(m_largestOrder, n);
    const std::size_t limit = std::max(kMinKeptKeys, 2 * m_largestOrder);

    // An order given again place by place (the first letter of a search, which every song
    // matches; a text typed and taken back) is the order kept from last time. The kept texts
    // hold a reference to the characters they share, so the same shared characters at the
    // same place are the same text.
    Recent* recent = nullptr;
    for (Recent& r : m_recent) {
        if (r.texts.size() == n)
            recent = &r;
    }
    if (recent && recent->numbers == numbers
        && std::equal(recent->texts.begin(), recent->texts.end(), texts.begin(),
                      [](const QString& kept, const QString* text) {
                          return text->data_ptr().isMutable()
                                     ? kept.constData() == text->constData() && kept.size() == text->size()
                                     : kept == *text;
                      }))
        return recent->result;

    // Each text is read once: its characters are far apart in memory, and reading them is most
    // of an order's cost. A stem not kept yet gets its key at once; when there is no room for
    // it, the kept keys go and the pass starts again (then every stem fits: the room is at
    // least twice this order).
    std::vector<Item> items(n);
    // The texts for the next order's comparison, taken while their strings are at hand.
    // Characters a string does not own (a literal, QString::fromRawData) may change under the
    // same address: those are copied, and compared by their characters next time.
    std::vector<QString> keptTexts;
    keptTexts.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The texts lie where the reader put them, in no order of this call: fetching a few
        // ahead hides most of the wait for each.
        constexpr auto ahead = static_cast<std::size_t>(kFetchAhead);
        if (i + 2 * ahead < n)
            prefetch(texts[i + 2 * ahead]);
        if (i + ahead < n)
            prefetch(texts[i + ahead]->constData());
        const QString& text = *texts[i];
        keptTexts.push_back(text.data_ptr().isMutable() ? text : QString(text.constData(), text.size()));
        const NumberDigits number(numbers[i]);
        const qsizetype stemSize = stemLength(text, number);
        unsigned char tail[kTailBytes] = {};
        std::size_t size = 0;
        for (qsizetype c = stemSize; c < text.size(); ++c)
            tail[size++] = static_cast<unsigned char>(text[c].unicode());
        std::memcpy(tail + size, number.digits, number.size);
        quint64 high = 0;
        quint64 low = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            high = (high << 8) | tail[b];
            low = (low << 8) | tail[8 + b];
        }
        const QStringView stem = QStringView(text).first(stemSize);
        const std::size_t hash = hashOf(stem);
        std::size_t found = findStem(stem, hash);
        if (found == kNoStem) {
            if (m_stems.size() + 1 > limit) {
                forgetKeys();
                keptTexts.clear();
                i = ~std::size_t{0};  // again from the first item
                continue;
            }
            growIndex(m_stems.size() + 1);
            found = addStem(stem, text, hash);
        }
        items[i] = {high, low, static_cast<quint32>(found), static_cast<quint32>(i)};
    }
    if (!m_ranked)
        rankStems();
    for (Item& item : items)
        item.rank = m_stems[item.rank].rank;

    // Whole keys, for the few pairs that neither stems nor tails decide, made on first use.
    std::string wholeKeys;
    std::vector<std::pair<quint32, quint32>> wholeKeyOf;
    auto wholeKey = [&](const Item& item) {
        if (wholeKeyOf.empty())
            wholeKeyOf.assign(n, {0, ~quint32{0}});
        std::pair<quint32, quint32>& k = wholeKeyOf[item.index];
        if (k.second == ~quint32{0}) {
            k.first = static_cast<quint32>(wholeKeys.size());
            k.second = appendKey(wholeKeys, SortKey(*texts[item.index], numbers[item.index]));
        }
        return k;
    };
    auto wholeLess = [&](const Item& a, const Item& b) {
        const auto ka = wholeKey(a);
        const auto kb = wholeKey(b);
        const std::string_view keys(wholeKeys);
        return keys.substr(ka.first, ka.second) < keys.substr(kb.first, kb.second);
    };
    auto less = [&](const Item& a, const Item& b) {
        if (a.rank == b.rank)
            return compareTails(a, b) < 0;
        const bool aFirst = a.rank < b.rank;
        const Item& low = aFirst ? a : b;
        const Item& high = aFirst ? b : a;
        const Rank& lowRank = m_ranks[low.rank];
        const Rank& highRank = m_ranks[high.rank];
        if (high.rank > lowRank.reach)
            return aFirst;  // the stems' primary weights differ before either stem ends
        if (lowRank.primarySize == highRank.primarySize) {
            // Equal primary weights: the tails' digits come next.
            const int tails = compareTails(a, b);
            return tails != 0 ? tails < 0 : wholeLess(a, b);
        }
        // The lower stem's primary weights begin the higher's: its tail's first digit meets
        // the higher stem's next weight.
        const auto [at, size] = stemAndDigitKey(lowRank.stem, firstTailDigit(low));
        const std::string_view keys(m_keys);
        const std::string_view withDigit = keys.substr(at, size);
        const std::string_view other = keys.substr(highRank.key, highRank.keySize);
        const std::size_t differ = mismatch(withDigit, other);
        if (differ < primarySize(withDigit) && differ < highRank.primarySize) {
            const bool lowIsFirst =
                static_cast<unsigned char>(withDigit[differ]) < static_cast<unsigned char>(other[differ]);
            return lowIsFirst == aFirst;
        }
        return wholeLess(a, b);
    };
    std::stable_sort(items.begin(), items.end(), less);

    std::vector<qint32> result;
    result.reserve(n);
    for (const Item& item : items)
        result.push_back(numbers[item.index]);
    items = {};

    if (!recent) {
        recent = &m_recent[m_nextRecent];
        m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    }
    recent->texts = std::move(keptTexts);
    recent->numbers = numbers;
    recent->result = result;
    return result;
}

void SortedListOrder::forgetKeys()
{
    m_keys.clear();
    m_keys.shrink_to_fit();
    m_stems.clear();
    m_stems.shrink_to_fit();
    m_hashes.clear();
    m_hashes.shrink_to_fit();
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_ranks.clear();
    m_ranks.shrink_to_fit();
    m_digitKeys.clear();
    m_ranked = true;
    for (Recent& r : m_recent)
        r = Recent{};
}

}  // namespace quillet
