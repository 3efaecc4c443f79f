// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/setting.h"

#include <QSettings>

#include <limits>

namespace quillet::settings {
namespace {

/// A stored whole number of 16 bits, blanks around it allowed; `fallback` for anything else.
int readSmallInteger(const QSettings& store, const QString& key, int fallback)
{
    // value() gives an invalid QVariant when the key is missing. A key that is there, even with
    // empty text, goes on to the parsing below.
    const QVariant value = store.value(key);
    if (!value.isValid())
        return fallback;
    bool ok = false;
    // toInt wants the whole text to be one decimal number, so "" and "1.5" give the fallback.
    // "32768" parses but is one past the 16-bit range and falls back as well.
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok || number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        return fallback;
    return number;
}

}  // namespace

template <> QString Setting<QString>::read(const QSettings& store, const QString& fallback) const
{
    // The fallback serves a missing key only; a stored empty text comes back empty.
    return store.value(m_key, fallback).toString();
}

template <> void Setting<QString>::write(QSettings& store, const QString& value) const
{
    store.setValue(m_key, value);
}

template <> bool Setting<bool>::read(const QSettings& store, const bool& fallback) const
{
    // The fallback goes in as 1 or 0 so that it passes the same test as a stored number.
    return readSmallInteger(store, m_key, fallback ? 1 : 0) == 1;
}

template <> void Setting<bool>::write(QSettings& store, const bool& value) const
{
    store.setValue(m_key, QString::number(value ? 1 : 0));
}

void BoxesSetting::read(const QSettings& store, NamingBoxes& boxes) const
{
    const int bits = readSmallInteger(store, m_key, m_defaultBits);
    // Bit i belongs to m_boxes[i]: a stored 5 (1 + 4) ticks the first and third boxes and clears
    // the second. Higher bits are ignored.
    for (size_t i = 0; i < m_boxes.size(); ++i)
        boxes.*m_boxes[i] = (bits & (1 << i)) != 0;
}

void BoxesSetting::write(QSettings& store, const NamingBoxes& boxes) const
{
    int bits = 0;
    // Each box adds its own power of two, so the first two ticked give 1 + 2 = 3, which read()
    // takes apart again.
    for (size_t i = 0; i < m_boxes.size(); ++i)
        bits += boxes.*m_boxes[i] ? 1 << i : 0;
    store.setValue(m_key, QString::number(bits));
}

}  // namespace quillet::settings
