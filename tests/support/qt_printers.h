#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

/// Lets GoogleTest print QStrings (and lists of them) as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toUtf8().constData() << '"';
}
