// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "browser/song_details.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class QAction;
class QMenu;
class QPoint;
class QTreeView;

namespace quillet {

/// The song list's detail columns (track number, duration, size) after the title: the toggles
/// that show or hide each one, offered in the View menu and the header's context menu, and the
/// setting that remembers them. The view's column c + 1 shows detail c. Owned by the window; the
/// view outlives it.
class SongColumns : public QObject {
    Q_OBJECT
  public:
    explicit SongColumns(QTreeView& view);

    /// The header's titles: the title column's, then each detail's.
    static QStringList titles();

    /// Adds the three checkable toggles to `menu` (the View menu).
    void addActions(QMenu& menu) const;
    QAction* action(SongDetail detail) const { return m_actions[static_cast<size_t>(detail)]; }

    bool shown(SongDetail detail) const;
    void setShown(SongDetail detail, bool shown);

    /// The shown details as the setting keeps them: their names, comma-separated ("" for none).
    QString settingValue() const;
    /// Shows exactly the details `value` names; unknown names are passed over.
    void applySettingValue(const QString& value);

    /// The header's context menu, at `pos` of the header.
    void showHeaderMenu(const QPoint& pos);

  private:
    QTreeView& m_view;
    std::array<QAction*, 3> m_actions{};
};

}  // namespace quillet
