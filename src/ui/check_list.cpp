// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/check_list.h"

#include <QAccessible>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeView>

#include <algorithm>

namespace quillet {

QModelIndex CheckListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= m_texts.size() || column < 0
        || column >= std::max<qsizetype>(1, m_columnTitles.size()))
        return {};
    return createIndex(row, column);
}

int CheckListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
}

int CheckListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(m_columnTitles.size()));
}

void CheckListModel::setColumns(QStringList titles, std::function<QString(int row, int column)> text)
{
    beginResetModel();
    m_columnTitles = std::move(titles);
    m_columnText = std::move(text);
    endResetModel();
}

Qt::CheckState CheckListModel::drawnTick(int row) const
{
    // Some but not all of the row's songs: partly, whatever the row's own tick (an All row is
    // unticked until every row under it is). Otherwise the row's own tick.
    if (tickShare && tickShare(row) == TickShare::Some)
        return Qt::PartiallyChecked;
    return tick(row) ? Qt::Checked : Qt::Unchecked;
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (index.column() > 0) {
        // A detail column: text only, right-aligned like numbers in a table.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_columnText ? m_columnText(index.row(), index.column()) : QString();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_texts[index.row()];
    case Qt::CheckStateRole:
        return drawnTick(index.row());
    default:
        return {};
    }
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columnTitles.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columnTitles[section];
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No row has children: saying so spares a tree view the question for every row it lays out.
    if (index.column() > 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

bool CheckListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || index.row() >= rowCount())
        return false;
    // The view asks for the state after the one drawn: from a partial tick, Qt's delegate asks for
    // Checked. A click on a partly drawn row does what a click on the row has always done: it
    // turns the row's own tick over.
    bool ticked = value.toInt() == Qt::Checked;
    if (drawnTick(index.row()) == Qt::PartiallyChecked)
        ticked = !tick(index.row());
    if (onUserTick)
        onUserTick(index.row(), ticked);
    else
        setTick(index.row(), ticked);
    return true;
}

void CheckListModel::clearRows()
{
    beginResetModel();
    m_texts.clear();
    m_ticks.clear();
    m_tickedCount = 0;
    endResetModel();
}

void CheckListModel::setRows(const QStringList& texts, const std::vector<bool>& ticks)
{
    beginResetModel();
    m_texts = texts;
    m_ticks.assign(static_cast<size_t>(texts.size()), 0);
    m_tickedCount = 0;
    const size_t n = std::min(m_ticks.size(), ticks.size());
    for (size_t i = 0; i < n; ++i) {
        if (ticks[i]) {
            m_ticks[i] = 1;
            ++m_tickedCount;
        }
    }
    endResetModel();
}

bool CheckListModel::setTick(int row, bool ticked, bool notifyView)
{
    char& slot = m_ticks[static_cast<size_t>(row)];
    if ((slot != 0) == ticked)
        return false;
    slot = ticked ? 1 : 0;
    m_tickedCount += ticked ? 1 : -1;
    if (notifyView) {
        const QModelIndex i = rowIndex(row);
        emit dataChanged(i, i, {Qt::CheckStateRole});
    }
    return true;
}

void CheckListModel::rowsChanged(int first, int last)
{
    if (first > last)
        return;
    emit dataChanged(rowIndex(first), rowIndex(last), {Qt::CheckStateRole});
}

CheckListAdapter::CheckListAdapter(QAbstractItemView& view) : QObject(&view), m_view(view)
{
    m_view.setModel(&m_model);
    // 40 000 rows lay out without measuring each one.
    if (auto* list = qobject_cast<QListView*>(&m_view))
        list->setUniformItemSizes(true);
    if (auto* tree = qobject_cast<QTreeView*>(&m_view)) {
        tree->setUniformRowHeights(true);
        tree->setRootIsDecorated(false);
        tree->setItemsExpandable(false);
        tree->setAllColumnsShowFocus(true);
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    m_view.setSelectionMode(QAbstractItemView::SingleSelection);
    m_view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A tick given by the user makes its row current first, then changes: the browser's tick
    // handlers read the current row. A Qt view does not move the current row for a click on a
    // check box, so the adapter does.
    m_model.onUserTick = [this](int row, bool ticked) {
        setCurrentRow(row);
        setChecked(row, ticked);
    };
    connect(m_view.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { viewCurrentChanged(current); });
}

void CheckListAdapter::setNotifications(ClickHandler onClick, ItemCheckHandler onItemCheck)
{
    m_onClick = std::move(onClick);
    m_onItemCheck = std::move(onItemCheck);
}

void CheckListAdapter::clear()
{
    m_syncing = true;
    m_model.clearRows();
    m_syncing = false;
    m_currentRow = -1;
    m_hiddenFirst = m_hiddenLast = -1;
}

void CheckListAdapter::setRows(const QStringList& texts, const std::vector<bool>& ticks)
{
    m_syncing = true;
    m_model.setRows(texts, ticks);
    m_syncing = false;
    m_currentRow = -1;
    m_hiddenFirst = m_hiddenLast = -1;
}

int CheckListAdapter::count() const
{
    return m_model.rowCount();
}

QString CheckListAdapter::text(int row) const
{
    return validRow(row) ? m_model.text(row) : QString();
}

bool CheckListAdapter::checked(int row) const
{
    return validRow(row) && m_model.tick(row);
}

void CheckListAdapter::setChecked(int row, bool ticked)
{
    if (!validRow(row))
        return;
    if (!m_model.setTick(row, ticked, !m_hidden))
        return;
    if (m_hidden)
        markHiddenChange(row, row);
    if (m_onItemCheck)
        m_onItemCheck(row);
    if (onTicksChanged)
        onTicksChanged();
}

void CheckListAdapter::markHiddenChange(int first, int last)
{
    m_hiddenFirst = m_hiddenFirst < 0 ? first : std::min(m_hiddenFirst, first);
    m_hiddenLast = std::max(m_hiddenLast, last);
}

void CheckListAdapter::setCheckedFrom(int firstRow, bool ticked)
{
    const int n = count();
    const int first = std::max(firstRow, 0);
    bool changed = false;
    for (int row = first; row < n; ++row) {
        if (m_model.setTick(row, ticked, false)) {
            changed = true;
            if (m_onItemCheck)
                m_onItemCheck(row);
        }
    }
    if (m_hidden)
        markHiddenChange(first, n - 1);
    else
        m_model.rowsChanged(first, n - 1);
    if (changed && onTicksChanged)
        onTicksChanged();
}

int CheckListAdapter::checkedCount() const
{
    return m_model.tickedCount();
}

int CheckListAdapter::currentRow() const
{
    return m_currentRow;
}

void CheckListAdapter::setCurrentRow(int row)
{
    if (!validRow(row))
        row = -1;
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    syncViewCurrent();
    if (m_onClick)
        m_onClick();
}

bool CheckListAdapter::firstRowInViewWithoutLayout() const
{
    // Row 0 sits at the top left of a view that is scrolled neither down nor sideways, so it
    // is in view whatever the rows measure. (Assistive tools hear of the current row through the
    // view's own handling, so they keep it.)
    return m_view.verticalScrollBar()->value() == 0 && m_view.horizontalScrollBar()->value() == 0
           && m_view.layoutDirection() == Qt::LeftToRight && !QAccessible::isActive();
}

QItemSelectionModel::SelectionFlags CheckListAdapter::rowsFlag() const
{
    return m_view.selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                       : QItemSelectionModel::NoUpdate;
}

void CheckListAdapter::syncViewCurrent()
{
    m_syncing = true;
    QItemSelectionModel* selection = m_view.selectionModel();
    if (m_currentRow < 0) {
        selection->clear();
    } else if (m_currentRow == 0 && firstRowInViewWithoutLayout()) {
        // Told of the new current row, the view would scroll to it and repaint its rectangle, and
        // finding either lays out every row of a list just refilled, then again after the next
        // refill. The first row needs no scrolling here, and a repaint of the whole list needs no
        // rectangle: the rows are laid out once, when the list is next painted.
        {
            const QSignalBlocker quiet(selection);
            selection->setCurrentIndex(m_model.index(0, 0), QItemSelectionModel::ClearAndSelect | rowsFlag());
        }
        m_view.viewport()->update();
    } else {
        selection->setCurrentIndex(m_model.index(m_currentRow, 0), QItemSelectionModel::ClearAndSelect | rowsFlag());
    }
    m_syncing = false;
}

void CheckListAdapter::viewCurrentChanged(const QModelIndex& current)
{
    if (m_syncing)
        return;
    const int row = current.isValid() ? current.row() : -1;
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    if (m_onClick)
        m_onClick();
}

void CheckListAdapter::setVisible(bool visible)
{
    // Hiding stands for "no repaints while the list is rewritten": the widget stays where it is,
    // so the keyboard focus does not wander off, and the whole list is repainted once when shown.
    if (visible == !m_hidden)
        return;
    m_hidden = !visible;
    m_view.setUpdatesEnabled(visible);
    if (visible) {
        // Only the ticks written while hidden are announced; a refill was announced by its reset.
        if (m_hiddenFirst >= 0)
            m_model.rowsChanged(m_hiddenFirst, std::min(m_hiddenLast, count() - 1));
        m_hiddenFirst = m_hiddenLast = -1;
        m_view.viewport()->update();
    }
}

void CheckListAdapter::setFocus()
{
    m_view.setFocus(Qt::OtherFocusReason);
}

void CheckListAdapter::setEnabled(bool enabled)
{
    m_view.setEnabled(enabled);
}

bool CheckListAdapter::isEnabled() const
{
    return m_view.isEnabled();
}

}  // namespace quillet
