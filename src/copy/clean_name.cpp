#include "copy/clean_name.h"

#include "library/library_tree.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace quillet {

namespace {

bool isDropped(QChar c)
{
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
    return text.toUtf8().size();
}

}  // namespace

QString cleanNameText(const QString& RawName)
{
    QString result;
    result.reserve(RawName.size());
    QString held;  // a run of spaces and dots, written only when a kept character follows
    bool started = false;
    for (const QChar c : RawName) {
        if (isDropped(c))
            continue;
        if (c == u' ') {
            if (started)
                held += c;
        } else if (c == u'.') {
            held += c;
            started = true;
        } else {
            result += held;
            held.clear();
            result += c == u'"' ? QChar(u'\'') : c;
            started = true;
        }
    }
    if (result.isEmpty())
        return kUnknown;
    return result;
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
        if (bytes + more > maxBytes)
            break;
        bytes += more;
        keep = position;
        previous = position;
    }
    QString result = name.left(keep);
    // A cut can expose spaces and dots that CleanName would never leave at the end of a name.
    qsizetype end = result.size();
    while (end > 0 && (result.at(end - 1) == u' ' || result.at(end - 1) == u'.'))
        --end;
    if (end > 0)
        result.truncate(end);
    return result;
}

NameCleaner::NameCleaner(int maxNameBytes) : m_maxNameBytes(maxNameBytes) {}

QString NameCleaner::fitted(const QString& stem, const QString& suffixes, const QString& extension) const
{
    const QString whole = stem + suffixes + extension;
    if (utf8Length(whole) <= m_maxNameBytes)
        return whole;
    // The extension and the numbering are kept; the cleaned name gives way. An extension that
    // alone would not leave room for a name is itself cut (only a broken database has one).
    const int tailBudget = m_maxNameBytes / 2;
    QString tail = suffixes + extension;
    if (utf8Length(tail) > tailBudget)
        tail = shortenName(tail, tailBudget);
    const int stemBudget = m_maxNameBytes - static_cast<int>(utf8Length(tail));
    return shortenName(stem, stemBudget) + tail;
}

QString NameCleaner::CleanName(const QString& RawName, bool MakeUnique, const QString& Extension)
{
    if (ResetNames)
        m_usedNames.clear();

    const QString stem = cleanNameText(RawName);
    if (!MakeUnique)
        return shortenName(stem, m_maxNameBytes);

    QString suffixes;
    QString candidate = fitted(stem, suffixes, Extension);
    if (ResetNames) {
        m_usedNames.insert(candidate.toCaseFolded(), 2);
        ResetNames = false;
        return candidate;
    }
    // Every name in the list is unique, so a hash lookup finds the one entry that the candidate
    // matches; the number taken from it is appended and the new candidate is looked up again.
    for (;;) {
        const auto entry = m_usedNames.find(candidate.toCaseFolded());
        if (entry == m_usedNames.end()) {
            m_usedNames.insert(candidate.toCaseFolded(), 2);
            return candidate;
        }
        suffixes += QStringLiteral(" (%1)").arg(entry.value());
        ++entry.value();
        candidate = fitted(stem, suffixes, Extension);
    }
}

}  // namespace quillet
