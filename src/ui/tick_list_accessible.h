// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QAccessible>
#include <QHash>

namespace quillet {

/// A check-box list of the window (a list or tree view whose first column holds the ticks) as
/// screen readers see it: Qt's own interface for the view, which it keeps and owns, with cells
/// that also report a tick drawn partly (Qt::PartiallyChecked) as "partially checked". Qt's
/// cells report only a full tick, and their class is not Qt's public API, so each cell of Qt's
/// is wrapped in one of ours that answers every other question through it.
class TickListAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
  public:
    /// `qtOwn` is Qt's interface for the view, registered in the accessibility cache.
    explicit TickListAccessible(QAccessibleInterface* qtOwn);
    ~TickListAccessible() override;
    TickListAccessible(const TickListAccessible&) = delete;
    TickListAccessible& operator=(const TickListAccessible&) = delete;

    void* interface_cast(QAccessible::InterfaceType t) override;
    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

  private:
    /// Qt's interface, or null once it has gone.
    QAccessibleInterface* qtOwn() const { return QAccessible::accessibleInterface(m_qtOwn); }
    QAccessibleTableInterface* qtTable() const;
    /// Our cell for Qt's `cell` (the same one each time Qt gives a cell of that place); anything
    /// that is not a cell of the list passes as it is.
    QAccessibleInterface* ours(QAccessibleInterface* cell) const;
    /// Lets go of our cells whose Qt cell is gone or stale.
    void dropStaleCells();

    QAccessible::Id m_qtOwn;
    mutable QHash<int, QAccessible::Id> m_cells;  // place among the children -> our cell
};

}  // namespace quillet
