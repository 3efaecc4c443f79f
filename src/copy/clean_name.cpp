// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/clean_name.h"

#include "library/caseless_key.h"
#include "library/library_tree.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace quillet {

namespace {

bool isDropped(QChar c)
{
    // NUL and the other control characters are not allowed in names on FAT, exFAT and NTFS, and
    // a NUL would cut the name short at the system call: "A\0B" and "A\0C" would share "A".
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    switch (c.unicode()) {
    case u'/':
    case u'\\':
    case u':':
    case u'*':
    case u'?':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        return false;
    }
}

qsizetype utf8Length(const QString& text)
{
    // Counted without encoding: a name is measured a few times for every file of a run.
    qsizetype bytes = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return text.toUtf8().size();  // a lone half of a pair: as the encoder writes it
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

/// How many UTF-16 units of `text` from `from` on fit into `budget` bytes of UTF-8, whole code
/// points only (a surrogate pair is never split).
qsizetype codePointsFitting(const QString& text, qsizetype from, qsizetype to, qsizetype budget)
{
    qsizetype position = from;
    while (position < to) {
        const qsizetype width =
            text.at(position).isHighSurrogate() && position + 1 < to && text.at(position + 1).isLowSurrogate() ? 2 : 1;
        const qsizetype bytes = utf8Length(text.mid(position, width));
        if (bytes > budget)
            break;
        budget -= bytes;
        position += width;
    }
    return position - from;
}

/// A name that a folder or file cannot carry: nothing, or dots only ("." and ".." are the folder
/// itself and its parent, and a bare ".mp3" would be a hidden file).
bool unusableName(const QString& name)
{
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == u'.'; });
}

/// `name` (cleaned and shortened) as a name to give out: "UNKNOWN" for dots only, and "_" in place
/// of a leading dot, so that no artist, album or song is hidden from the file manager and from
/// players that skip hidden entries ("...And Justice for All" gives "_..And Justice for All").
QString usableName(const QString& name)
{
    if (unusableName(name))
        return kUnknown;
    if (name.startsWith(u'.')) {
        QString visible = name;
        visible[0] = u'_';
        return visible;
    }
    return name;
}

}  // namespace

QString cleanNameText(const QString& RawName)
{
    // Written into one buffer: a run of spaces and dots stays only when a kept character
    // follows it, so the name ends after the last kept character.
    QString result(RawName.size(), Qt::Uninitialized);
    QChar* const out = result.data();
    qsizetype written = 0;
    qsizetype kept = 0;
    bool started = false;
    const qsizetype size = RawName.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = RawName.at(i);
        if (c.isSurrogate()) {
            // The encoder writes every lone half of a pair as the same bytes, so "A" + U+D800 and
            // "A" + U+DC00 would be one file although their texts differ: each becomes U+FFFD
            // here, the very character those bytes read back as.
            if (c.isHighSurrogate() && i + 1 < size && RawName.at(i + 1).isLowSurrogate()) {
                out[written++] = c;
                out[written++] = RawName.at(++i);
            } else {
                out[written++] = QChar(QChar::ReplacementCharacter);
            }
            kept = written;
            started = true;
            continue;
        }
        if (isDropped(c))
            continue;
        if (c == u' ') {
            if (started)
                out[written++] = c;
        } else if (c == u'.') {
            out[written++] = c;
            started = true;
        } else {
            out[written++] = c == u'"' ? QChar(u'\'') : c;
            kept = written;
            started = true;
        }
    }
    if (kept == 0)
        return kUnknown;
    result.truncate(kept);
    return result;
}

QString nameKey(const QString& name)
{
    // Decoded keeping a leading U+FEFF, which QFile::decodeName would drop although its bytes are
    // part of the name.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return caselessKey(utf8(QFile::encodeName(name)));
}

QString shortenName(const QString& name, int maxBytes)
{
    if (utf8Length(name) <= maxBytes)
        return name;
    // Cut between graphemes so that an accent never loses its letter, nor a surrogate its pair.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype keep = 0;
    qsizetype bytes = 0;
    qsizetype previous = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype position = finder.position();
        const qsizetype more = utf8Length(name.mid(previous, position - previous));
        if (bytes + more > maxBytes) {
            // One character that alone is over the limit (a letter under hundreds of combining
            // marks) is cut inside, between code points: dropping it whole could leave nothing,
            // or only the dots before it.
            if (more > maxBytes)
                keep += codePointsFitting(name, previous, position, maxBytes - bytes);
            break;
        }
        bytes += more;
        keep = position;
        previous = position;
    }
    QString result = name.left(keep);
    // A cut can expose spaces and dots that CleanName would never leave at the end of a name.
    qsizetype end = result.size();
    while (end > 0 && (result.at(end - 1) == u' ' || result.at(end - 1) == u'.'))
        --end;
    result.truncate(end);
    return result;
}

NameCleaner::NameCleaner(int maxNameBytes) : m_maxNameBytes(maxNameBytes) {}

QString NameCleaner::fitted(const QString& stem, const QString& suffixes, const QString& extension) const
{
    const QString whole = usableName(stem) + suffixes + extension;
    if (utf8Length(whole) <= m_maxNameBytes)
        return whole;
    // The extension and the numbering are kept; the cleaned name gives way. An extension that
    // alone would not leave room for a name is itself cut (only a broken database has one).
    const int tailBudget = m_maxNameBytes / 2;
    QString tail = suffixes + extension;
    if (utf8Length(tail) > tailBudget)
        tail = shortenName(tail, tailBudget);
    const int stemBudget = m_maxNameBytes - static_cast<int>(utf8Length(tail));
    return usableName(shortenName(stem, stemBudget)) + tail;
}

QString NameCleaner::CleanName(const QString& RawName, bool MakeUnique, const QString& Extension)
{
    if (ResetNames) {
        m_usedNames.clear();
        m_current = nullptr;
    }

    const QString stem = cleanNameText(RawName);
    if (!MakeUnique)
        return usableName(shortenName(stem, m_maxNameBytes));

    // The tracks of one folder come one after another: its list is looked up once for them.
    if (ResetNames || !m_current || m_currentFolder != m_folder) {
        m_current = &m_usedNames[m_folder];
        m_currentFolder = m_folder;
    }
    QHash<QString, qint64>& usedNames = *m_current;
    QString suffixes;
    QString candidate = fitted(stem, suffixes, Extension);
    if (ResetNames) {
        usedNames.insert(nameKey(candidate), 2);
        ResetNames = false;
        return candidate;
    }
    // Every name in the list is unique, so a hash lookup finds the one entry that the candidate
    // matches; the number taken from it is appended and the new candidate is looked up again.
    for (;;) {
        QString key = nameKey(candidate);
        const auto entry = usedNames.find(key);
        if (entry == usedNames.end()) {
            usedNames.insert(std::move(key), 2);
            return candidate;
        }
        suffixes += QStringLiteral(" (%1)").arg(entry.value());
        ++entry.value();
        candidate = fitted(stem, suffixes, Extension);
    }
}

}  // namespace quillet
