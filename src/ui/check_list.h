// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "browser/browser_ports.h"
#include "browser/tick_share.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QItemSelectionModel>

#include <functional>
#include <vector>

namespace quillet {

/// The rows of one check-box list: plain vectors of texts and ticks, with the ticked-row count
/// kept as it changes. Filled with one model reset, so a 40 000-row song list costs one layout.
/// Owned by its CheckListAdapter. The song list has more columns than the row text: the details
/// of each song, read when a row is painted rather than stored, so that a refill stays one copy
/// of the texts.
class CheckListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    /// A flat list: a row's index is made without asking rowCount and columnCount again (a
    /// tree view lays out every row of a reset through it).
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// A tick given through the view (mouse, space bar, accessibility) is handed to
    /// `onUserTick`, which writes it back through setTick so that the notification goes out.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void clearRows();
    void setRows(const QStringList& texts, const std::vector<bool>& ticks);

    const QString& text(int row) const { return m_texts[static_cast<size_t>(row)]; }
    bool tick(int row) const { return m_ticks[static_cast<size_t>(row)] != 0; }
    int tickedCount() const { return m_tickedCount; }
    /// Writes one tick; returns whether it changed. `notifyView` false leaves the repaint to a
    /// later rowsChanged().
    bool setTick(int row, bool ticked, bool notifyView = true);
    /// Tells the view that rows first..last changed their ticks.
    void rowsChanged(int first, int last);

    std::function<void(int row, bool ticked)> onUserTick;

    /// Columns after the row text: `titles` (the first is the row text's own) and the text of
    /// column 1.. of a row. Set once, before the first rows.
    void setColumns(QStringList titles, std::function<QString(int row, int column)> text);
    /// The share of a row's songs that are ticked. A row with only some of them is drawn (and
    /// announced) partly ticked, whether it is ticked itself or not (an All row is not until all
    /// are); the row's tick itself stays a yes or no. None: every row is drawn by its own tick.
    std::function<TickShare(int row)> tickShare;
    /// The tick as drawn: Qt::PartiallyChecked for a row with some but not all of its songs
    /// ticked, else the row's own tick.
    Qt::CheckState drawnTick(int row) const;

  private:
    QModelIndex rowIndex(int row) const { return index(row, 0); }

    QStringList m_columnTitles;
    std::function<QString(int row, int column)> m_columnText;
    QStringList m_texts;
    std::vector<char> m_ticks;  // char, not vector<bool>: plain bytes are cheaper to write in bulk
    int m_tickedCount = 0;
};

/// A check-box list of the main window (lstArtists, lstAlbums, lstSongs): the browser's
/// CheckListPort over a list or tree view and its CheckListModel. Raises the click notification when
/// the current row changes and the item-check notification when a tick changes, synchronously,
/// whether the user or the program made the change. Owns the model; the view belongs to the
/// window.
class CheckListAdapter : public QObject, public CheckListPort {
    Q_OBJECT
  public:
    explicit CheckListAdapter(QAbstractItemView& view);

    void setNotifications(ClickHandler onClick, ItemCheckHandler onItemCheck) override;
    void clear() override;
    void setRows(const QStringList& texts, const std::vector<bool>& ticks) override;
    int count() const override;
    QString text(int row) const override;
    bool checked(int row) const override;
    void setChecked(int row, bool ticked) override;
    void setCheckedFrom(int firstRow, bool ticked) override;
    int checkedCount() const override;
    int currentRow() const override;
    void setCurrentRow(int row) override;
    void setVisible(bool visible) override;
    void setFocus() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

    CheckListModel& model() { return m_model; }
    QAbstractItemView& view() { return m_view; }
    /// Called after any tick of the list changed (once for a whole setCheckedFrom), by the user or
    /// by the program: the window repaints the other lists, whose partial ticks may follow.
    std::function<void()> onTicksChanged;

  private:
    void viewCurrentChanged(const QModelIndex& current);
    void syncViewCurrent();
    QItemSelectionModel::SelectionFlags rowsFlag() const;
    bool firstRowInViewWithoutLayout() const;
    bool validRow(int row) const { return row >= 0 && row < m_model.rowCount(); }
    void markHiddenChange(int first, int last);

    QAbstractItemView& m_view;
    CheckListModel m_model;
    ClickHandler m_onClick;
    ItemCheckHandler m_onItemCheck;
    int m_currentRow = -1;
    bool m_syncing = false;  // the view's current index is being set from m_currentRow
    bool m_hidden = false;   // the browser is rewriting the list: no repaints until shown
    int m_hiddenFirst = -1;  // rows whose ticks changed while hidden, announced when shown
    int m_hiddenLast = -1;
};

}  // namespace quillet
