// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QSharedData>
#include <QString>

namespace quillet {

/// A text that many tracks share (a genre, a composer, an album artist), one pointer wide where
/// a QString takes three: a full iPod keeps 120 000 of them, mostly empty or repeated. A reader
/// gives equal texts of one load one copy (SharedTextPool). Reads as a const QString; a QString
/// is assigned to it like to a QString.
class SharedText {
  public:
    SharedText() = default;
    explicit SharedText(const QString& text) { *this = text; }

    SharedText& operator=(const QString& text)
    {
        if (text.isEmpty()) {
            m_d.reset();
        } else {
            m_d = new Data;
            m_d->text = text;
        }
        return *this;
    }

    const QString& text() const { return m_d ? m_d->text : empty(); }
    operator const QString&() const { return text(); }
    bool isEmpty() const { return !m_d; }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.text() == b.text(); }
    friend bool operator==(const SharedText& a, const QString& b) { return a.text() == b; }

  private:
    struct Data : QSharedData {
        QString text;
    };

    static const QString& empty()
    {
        static const QString none;
        return none;
    }

    QExplicitlySharedDataPointer<Data> m_d;
};

/// Hands out one SharedText per distinct text during a load.
class SharedTextPool {
  public:
    SharedText get(const QString& text)
    {
        if (text.isEmpty())
            return {};
        const auto found = m_texts.constFind(text);
        if (found != m_texts.cend())
            return *found;
        return *m_texts.insert(text, SharedText(text));
    }

  private:
    QHash<QString, SharedText> m_texts;
};

}  // namespace quillet
