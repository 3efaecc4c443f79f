#pragma once

#include "copy/overwrite_answer.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quillet {

/// frmOverwrite: the modal question "File already exists: "<path>". Replace it?" with
/// "&Replace", "&Skip", "&Cancel" and "Do the same for all files". A fresh window is made for
/// every question; closing it by its close box (or Escape) answers nothing, which the copy run
/// reads as Cancel. Its width follows the message so that the path stays on one line.
class OverwriteDialog : public QDialog {
    Q_OBJECT
public:
    OverwriteDialog(const QString& message, QWidget* parent = nullptr);

    /// The pressed button's index (0 Replace, 1 Skip, 2 Cancel), -1 when closed without one.
    int pressedIndex() const { return m_pressed; }
    bool sameForAll() const;

    QLabel* lblMessage;
    QCheckBox* chkSame;
    std::array<QPushButton*, 3> cmdOverwrite{};

private:
    void cmdOverwrite_Click(int Index);
    int m_pressed = -1;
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
