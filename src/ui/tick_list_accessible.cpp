// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "ui/tick_list_accessible.h"

#include <QAbstractItemView>
#include <QPointer>

namespace quillet {
namespace {

/// One cell of a check-box list: Qt's cell, whose state also says "partially checked" for a row
/// drawn partly ticked. Holds Qt's cell by its id, so that a cell Qt has let go of makes this one
/// invalid rather than dangling.
class TickCellAccessible : public QAccessibleInterface {
  public:
    TickCellAccessible(QAccessible::Id qtCell, QAbstractItemView* view) : m_qtCell(qtCell), m_view(view) {}

    QAccessible::Id qtCellId() const { return m_qtCell; }
    // Looked up afresh at each call and not to be kept: the cache answers null once Qt's cell has
    // been deleted.
    QAccessibleInterface* qtCell() const { return QAccessible::accessibleInterface(m_qtCell); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Qt's cell answers as a table cell and with its actions; its table is the view's
        // interface, which is the list's of ours.
        QAccessibleInterface* cell = qtCell();
        // The pointer handed out belongs to Qt's cell, not to this object.
        return cell ? cell->interface_cast(t) : nullptr;
    }
    bool isValid() const override
    {
        const QAccessibleInterface* cell = qtCell();
        // The view counts too: without it parent() has nothing to answer and a partial tick cannot
        // be read.
        return cell && cell->isValid() && m_view;
    }
    // A cell has no QObject of its own; ours() relies on the same trait in Qt's cells to tell them
    // from children that are widgets.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        const QAccessibleInterface* cell = qtCell();
        return cell ? cell->window() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        // Asked through the view instead of Qt's cell, so that a screen reader going up from a
        // cell arrives at the interface the cache holds for the view, the one whose children are
        // wrapped.
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    // Cells are leaves: no children, and -1 for the place of anything looked for in them.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const QAccessibleInterface* cell = qtCell();
        return cell ? cell->text(t) : QString();
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (QAccessibleInterface* cell = qtCell())
            cell->setText(t, text);
    }
    QRect rect() const override
    {
        const QAccessibleInterface* cell = qtCell();
        return cell ? cell->rect() : QRect();
    }
    QAccessible::Role role() const override
    {
        const QAccessibleInterface* cell = qtCell();
        return cell ? cell->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessibleInterface* cell = qtCell();
        if (!cell) {
            // A default State claims nothing, not even that the cell is gone, so the invalid flag
            // has to be set by hand.
            QAccessible::State gone;
            gone.invalid = true;
            return gone;
        }
        // Starts from Qt's answer and only adds to it. A partly ticked row comes from Qt as
        // checkable but not checked, and gains checkStateMixed here; a fully ticked or an unticked
        // one passes unchanged.
        QAccessible::State s = cell->state();
        // Only the tick column is checkable; Qt says "checked" for a full tick alone.
        if (s.checkable && !s.checked && drawnPartly(*cell))
            s.checkStateMixed = true;
        return s;
    }

  private:
    // Reads the tick from the model, because Qt's cell state does not tell a partial tick from
    // none.
    bool drawnPartly(QAccessibleInterface& cell) const
    {
        QAccessibleTableCellInterface* place = cell.tableCellInterface();
        // Qt's cell may offer no table place, and the view may have lost its model; either way
        // there is no tick to read.
        if (!place || !m_view || !m_view->model())
            return false;
        // The lists are flat and show every row in the model's order, so the cell's row on
        // screen is its row of the model.
        const QModelIndex tick = m_view->model()->index(place->rowIndex(), 0, m_view->rootIndex());
        // A row without a check state gives an empty QVariant, whose toInt() is 0, that is
        // Qt::Unchecked, so it does not count as partly ticked.
        return tick.isValid() && tick.data(Qt::CheckStateRole).toInt() == Qt::PartiallyChecked;
    }

    QAccessible::Id m_qtCell;
    // Turns null when the view is destroyed, which a screen reader still holding this cell may
    // outlast.
    QPointer<QAbstractItemView> m_view;
};

}  // namespace

// Keeps the id and not the pointer, so that qtOwn() finds null instead of a dangling pointer if
// Qt's interface is deleted first.
TickListAccessible::TickListAccessible(QAccessibleInterface* qtOwn) : m_qtOwn(QAccessible::uniqueId(qtOwn)) {}

TickListAccessible::~TickListAccessible()
{
    // Our cells are registered in the accessibility cache, which does not tie them to this list,
    // so they must be deleted one by one through their ids.
    for (QAccessible::Id cell : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(cell);
    // Qt's interface goes with ours: nothing else holds it (the cache answers ours for the view).
    QAccessible::deleteAccessibleInterface(m_qtOwn);
}

// Null when Qt's interface has gone or offers no table. The table methods below all go through
// here and answer null, 0, false or an empty value in that case.
QAccessibleTableInterface* TickListAccessible::qtTable() const
{
    QAccessibleInterface* own = qtOwn();
    return own ? own->tableInterface() : nullptr;
}

QAccessibleInterface* TickListAccessible::ours(QAccessibleInterface* cell) const
{
    const QAccessibleInterface* own = qtOwn();
    // Passed on unwrapped: null, a child that is a QObject of its own, and a cell that is already
    // ours, which would otherwise be wrapped twice.
    if (!own || !cell || cell->object() || dynamic_cast<TickCellAccessible*>(cell))
        return cell;
    // Ours are kept by the cell's place among the list's children: Qt's tree view makes a new
    // cell each time it is asked, and a screen reader must meet the same cell again. One that
    // no longer stands there (its row went, or moved) is replaced.
    const int at = own->indexOfChild(cell);
    // Qt does not count it among the list's children, so there is no place to keep it under.
    if (at < 0)
        return cell;
    // A kept cell is used again only if its Qt cell still reports the same place. If a cell kept
    // under 12 now stands at 8 because rows above it went, the lookup for 12 deletes it and wraps
    // the cell now there.
    if (const auto found = m_cells.constFind(at); found != m_cells.cend()) {
        // The static_cast holds because m_cells takes nothing but the TickCellAccessible objects
        // inserted below.
        auto* known = static_cast<TickCellAccessible*>(QAccessible::accessibleInterface(*found));
        // isValid() comes first: it is false when Qt's cell is gone, so qtCell() is not null in
        // the comparison.
        if (known && known->isValid() && own->indexOfChild(known->qtCell()) == at)
            return known;
        QAccessible::deleteAccessibleInterface(*found);
    }
    // uniqueId() registers Qt's cell if it has no id yet, which is what lets our cell find it
    // again later. The view is null if object() is not an item view, and our cell then reports
    // itself invalid.
    auto* wrapped = new TickCellAccessible(QAccessible::uniqueId(cell), qobject_cast<QAbstractItemView*>(object()));
    // Registering hands our cell to the cache, so from here on it is deleted by id and not with
    // delete. The insert also replaces the id of a cell deleted just above.
    m_cells.insert(at, QAccessible::registerAccessibleInterface(wrapped));
    return wrapped;
}

// Looks only at whether a cell is still valid, not at its place; a valid cell kept under an
// outdated place is found out by ours() at the next lookup.
void TickListAccessible::dropStaleCells()
{
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (const QAccessibleInterface* cell = QAccessible::accessibleInterface(it.value()); cell && cell->isValid()) {
            ++it;
            continue;
        }
        // Deleted before the entry is erased, as the entry holds the id. erase() returns the next
        // entry, so the loop steps forward by hand only past cells it keeps.
        QAccessible::deleteAccessibleInterface(it.value());
        it = m_cells.erase(it);
    }
}

void* TickListAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The table must be this object: Qt's own would hand out bare cells from cellAt() and
    // selectedCells(). The cast matters because the caller turns the void pointer straight back
    // into a QAccessibleTableInterface, and with two base classes that part lies at another
    // address than the object itself.
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    QAccessibleInterface* own = qtOwn();
    return own ? own->interface_cast(t) : nullptr;
}

bool TickListAccessible::isValid() const
{
    const QAccessibleInterface* own = qtOwn();
    return own && own->isValid();
}

QObject* TickListAccessible::object() const
{
    const QAccessibleInterface* own = qtOwn();
    return own ? own->object() : nullptr;
}

QWindow* TickListAccessible::window() const
{
    const QAccessibleInterface* own = qtOwn();
    return own ? own->window() : nullptr;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
TickListAccessible::relations(QAccessible::Relation match) const
{
    const QAccessibleInterface* own = qtOwn();
    return own ? own->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
}

QAccessibleInterface* TickListAccessible::focusChild() const
{
    const QAccessibleInterface* own = qtOwn();
    // Wrapped like the other ways to a cell, so that the focused cell also reports a partial tick.
    return own ? ours(own->focusChild()) : nullptr;
}

QAccessibleInterface* TickListAccessible::childAt(int x, int y) const
{
    const QAccessibleInterface* own = qtOwn();
    return own ? ours(own->childAt(x, y)) : nullptr;
}

QAccessibleInterface* TickListAccessible::parent() const
{
    const QAccessibleInterface* own = qtOwn();
    return own ? own->parent() : nullptr;
}

QAccessibleInterface* TickListAccessible::child(int index) const
{
    const QAccessibleInterface* own = qtOwn();
    // The index is Qt's own numbering of the children, the same that ours() files the cells under.
    return own ? ours(own->child(index)) : nullptr;
}

int TickListAccessible::childCount() const
{
    const QAccessibleInterface* own = qtOwn();
    return own ? own->childCount() : 0;
}

int TickListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QAccessibleInterface* own = qtOwn();
    if (!own || !child)
        return -1;
    // Qt's interface does not know our cells, so ours is exchanged for the Qt cell behind it. This
    // keeps indexOfChild() the inverse of child(). A cell whose Qt cell has gone has no place: -1.
    if (const auto* cell = dynamic_cast<const TickCellAccessible*>(child)) {
        const QAccessibleInterface* qtCell = cell->qtCell();
        return qtCell ? own->indexOfChild(qtCell) : -1;
    }
    return own->indexOfChild(child);
}

QString TickListAccessible::text(QAccessible::Text t) const
{
    const QAccessibleInterface* own = qtOwn();
    return own ? own->text(t) : QString();
}

void TickListAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (QAccessibleInterface* own = qtOwn())
        own->setText(t, text);
}

QRect TickListAccessible::rect() const
{
    const QAccessibleInterface* own = qtOwn();
    return own ? own->rect() : QRect();
}

QAccessible::Role TickListAccessible::role() const
{
    const QAccessibleInterface* own = qtOwn();
    return own ? own->role() : QAccessible::NoRole;
}

QAccessible::State TickListAccessible::state() const
{
    const QAccessibleInterface* own = qtOwn();
    // As in the cells, an interface whose Qt counterpart has gone must say so itself.
    if (own)
        return own->state();
    QAccessible::State gone;
    gone.invalid = true;
    return gone;
}

QAccessibleInterface* TickListAccessible::caption() const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->caption() : nullptr;
}

QAccessibleInterface* TickListAccessible::summary() const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->summary() : nullptr;
}

QAccessibleInterface* TickListAccessible::cellAt(int row, int column) const
{
    const QAccessibleTableInterface* table = qtTable();
    // Qt may have no cell at this place; ours() lets the null through.
    return table ? ours(table->cellAt(row, column)) : nullptr;
}

int TickListAccessible::selectedCellCount() const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->selectedCellCount() : 0;
}

QList<QAccessibleInterface*> TickListAccessible::selectedCells() const
{
    const QAccessibleTableInterface* table = qtTable();
    if (!table)
        return {};
    QList<QAccessibleInterface*> cells = table->selectedCells();
    // The loop variable is a reference to the pointer, so each entry is replaced in place and Qt's
    // order and count stay.
    for (QAccessibleInterface*& cell : cells)
        cell = ours(cell);
    return cells;
}

QString TickListAccessible::columnDescription(int column) const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->columnDescription(column) : QString();
}

QString TickListAccessible::rowDescription(int row) const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->rowDescription(row) : QString();
}

int TickListAccessible::selectedColumnCount() const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->selectedColumnCount() : 0;
}

int TickListAccessible::selectedRowCount() const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->selectedRowCount() : 0;
}

int TickListAccessible::columnCount() const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->columnCount() : 0;
}

int TickListAccessible::rowCount() const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->rowCount() : 0;
}

QList<int> TickListAccessible::selectedColumns() const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->selectedColumns() : QList<int>();
}

QList<int> TickListAccessible::selectedRows() const
{
    const QAccessibleTableInterface* table = qtTable();
    return table ? table->selectedRows() : QList<int>();
}

bool TickListAccessible::isColumnSelected(int column) const
{
    const QAccessibleTableInterface* table = qtTable();
    // Without a table nothing counts as selected.
    return table && table->isColumnSelected(column);
}

bool TickListAccessible::isRowSelected(int row) const
{
    const QAccessibleTableInterface* table = qtTable();
    return table && table->isRowSelected(row);
}

bool TickListAccessible::selectRow(int row)
{
    QAccessibleTableInterface* table = qtTable();
    // The selection itself is changed by Qt's table; false tells that it refused or that it has
    // gone.
    return table && table->selectRow(row);
}

bool TickListAccessible::selectColumn(int column)
{
    QAccessibleTableInterface* table = qtTable();
    return table && table->selectColumn(column);
}

bool TickListAccessible::unselectRow(int row)
{
    QAccessibleTableInterface* table = qtTable();
    return table && table->unselectRow(row);
}

bool TickListAccessible::unselectColumn(int column)
{
    QAccessibleTableInterface* table = qtTable();
    return table && table->unselectColumn(column);
}

void TickListAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    // Qt's table lets go of the cells the change made stale; ours of theirs follow.
    if (QAccessibleTableInterface* table = qtTable())
        table->modelChange(event);
    // Must come after Qt's table has handled the change: before that the stale Qt cells would
    // still look valid and ours would be kept. It also runs when there is no table.
    dropStaleCells();
}

}  // namespace quillet
