// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The plain Qt check-box list model of the benchmarks' anchors: what a Qt program without
// Quillet's browser would write for three lists of ticked rows.

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

namespace quillet::bench {

/// Texts and ticks in two vectors, shown with check boxes.
class CheckModel : public QAbstractListModel {
  public:
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return m_texts.at(index.row());
        if (role == Qt::CheckStateRole)
            return m_ticks[static_cast<std::size_t>(index.row())] ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
    }
    void setRows(QStringList texts)
    {
        beginResetModel();
        m_texts = std::move(texts);
        m_ticks.assign(static_cast<std::size_t>(m_texts.size()), 0);
        endResetModel();
    }
    /// Ticks or unticks every row, then tells the view once.
    void setAllTicks(bool ticked)
    {
        m_ticks.assign(m_ticks.size(), ticked ? 1 : 0);
        if (!m_texts.isEmpty())
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    }
    const QStringList& texts() const { return m_texts; }

  private:
    QStringList m_texts;
    std::vector<char> m_ticks;
};

}  // namespace quillet::bench
