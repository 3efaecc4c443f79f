// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QStyledItemDelegate>

namespace quillet {

/// The rows of the window's three lists, drawn as Qt draws them; a row whose text is too wide
/// for the list, and so is shown cut with an ellipsis, shows its whole text as its tool-tip.
/// Rows that fit show none. Owned by its view.
class CutTextToolTipDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    /// Whether the text of `index`, laid out in `option` (the row's rectangle), is cut.
    bool isCut(const QStyleOptionViewItem& option, const QModelIndex& index, const QWidget* view) const;
};

}  // namespace quillet
