// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/overwrite_answer.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quillet {

/// frmOverwrite: the modal question "File already exists: "<path>". Replace it?" with
/// "&Replace", "&Skip", "&Cancel" and "Do the same for all files". A fresh window is made for
/// every question; closing it by its close box (or Escape) answers nothing, which the copy run
/// reads as Cancel. Its width follows the message, up to two thirds of its screen: a path too long
/// for that is shortened in its middle (the file name kept whole where it fits), the question
/// wraps, and the whole path is in the message's tool-tip and behind "Show Details...".
class OverwriteDialog : public QDialog {
    Q_OBJECT
  public:
    /// The question about the existing file `path`.
    explicit OverwriteDialog(const QString& path, QWidget* parent = nullptr);

    /// The pressed button's index (0 Replace, 1 Skip, 2 Cancel), -1 when closed without one.
    int pressedIndex() const { return m_pressed; }
    bool sameForAll() const;

    QLabel* lblMessage;
    QCheckBox* chkSame;
    std::array<QPushButton*, 3> cmdOverwrite{};
    /// Only when the path is shortened: the button that shows and hides the whole path, and the
    /// text that holds it.
    QPushButton* cmdDetails = nullptr;
    QPlainTextEdit* txtDetails = nullptr;

  private:
    void cmdOverwrite_Click(int Index);
    void showDetails(bool shown);
    int m_pressed = -1;
    int m_heightWithoutDetails = 0;
};

/// The copy run's OverwriteAsker in the window: shows an OverwriteDialog owned by `parent` and
/// waits for it to close.
class OverwriteDialogAsker : public OverwriteAsker {
  public:
    explicit OverwriteDialogAsker(QWidget* parent) : m_parent(parent) {}
    void askOverwrite(OverwriteState& state) override;

  private:
    QWidget* m_parent;
};

}  // namespace quillet
