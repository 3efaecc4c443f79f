// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/destination_naming.h"

#include <QString>

#include <array>
#include <utility>

class QSettings;

namespace quillet::settings {

/// One key of the window's settings: its name, its type T and its default, and the one way a
/// value of it is read from and written to the store (every value as a string, as the window has
/// always written them). Used on the store's current group.
template <typename T> class Setting {
  public:
    Setting(QString key, T defaultValue) : m_key(std::move(key)), m_default(std::move(defaultValue)) {}

    const QString& key() const { return m_key; }
    const T& defaultValue() const { return m_default; }
    /// The stored value; `fallback` when there is none or it does not read as a T.
    T read(const QSettings& store, const T& fallback) const;
    T read(const QSettings& store) const { return read(store, m_default); }
    void write(QSettings& store, const T& value) const;

  private:
    QString m_key;
    T m_default;
};

/// Texts are kept as they are; a missing one is the default.
template <> QString Setting<QString>::read(const QSettings& store, const QString& fallback) const;
template <> void Setting<QString>::write(QSettings& store, const QString& value) const;
/// "1" ticked, "0" not; a number other than 1 reads as not ticked, anything else as the default.
template <> bool Setting<bool>::read(const QSettings& store, const bool& fallback) const;
template <> void Setting<bool>::write(QSettings& store, const bool& value) const;

/// Three naming boxes kept as one whole number: bit 1 the first box, 2 the second, 4 the third.
/// A value that is not a whole number of 16 bits reads as the default.
class BoxesSetting {
  public:
    using Box = bool NamingBoxes::*;
    BoxesSetting(QString key, std::array<Box, 3> boxes, int defaultBits)
        : m_key(std::move(key)), m_boxes(boxes), m_defaultBits(defaultBits)
    {
    }

    const QString& key() const { return m_key; }
    /// Sets the three boxes of `boxes` as stored, leaving the other three as they are.
    void read(const QSettings& store, NamingBoxes& boxes) const;
    void write(QSettings& store, const NamingBoxes& boxes) const;

  private:
    QString m_key;
    std::array<Box, 3> m_boxes;
    int m_defaultBits;
};

}  // namespace quillet::settings
