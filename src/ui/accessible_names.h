// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

class QAbstractItemView;
class QComboBox;
class QString;
class QTabBar;

namespace quillet {

/// Screen readers find a control by its name. Qt names a drop-down list and a tab strip by the
/// text they show, which changes with every choice; these give the window's iPod chooser and
/// its type strip a name that stays, and report the shown text (the chosen entry, the selected
/// tab) as the control's value. The tabs of the strip stay reachable as its children.

/// `combo` is named `name`; its value is its current text.
void setStableAccessibleName(QComboBox& combo, const QString& name);
/// `tabs` is named `name`; its value is the selected tab's caption without its "&".
void setStableAccessibleName(QTabBar& tabs, const QString& name);

/// The rows of check-box list `list` are announced with their ticks as drawn: a row drawn partly
/// ticked (Qt::PartiallyChecked in its first column) is "partially checked" (checkStateMixed),
/// which Qt's own cells never say. Names, rows and everything else stay Qt's.
void announcePartialTicks(QAbstractItemView& list);

/// `caption` as it reads: each "&" that marks a mnemonic dropped, "&&" read as one "&".
QString withoutMnemonic(const QString& caption);

}  // namespace quillet
