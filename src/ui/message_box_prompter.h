// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/prompter.h"

class QWidget;

namespace quillet {

/// The window's Prompter: a modal QMessageBox with the given text, icon, buttons and title, and
/// the folder chooser QFileDialog::getExistingDirectory. Tests give the window a prompter of
/// their own instead.
class MessageBoxPrompter : public Prompter {
  public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    MessageResult message(const QString& text, MessageIcon icon, MessageButtons buttons, const QString& title) override;
    /// The box with `details` behind its "Show Details..." button (QMessageBox::setDetailedText).
    MessageResult detailedMessage(const QString& text, const QString& details, MessageIcon icon, MessageButtons buttons,
                                  const QString& title) override;
    /// The box with a push button captioned `offer` after the standard ones; Enter and Escape
    /// keep answering with the standard buttons.
    MessageResult offeringMessage(const QString& offer, const QString& text, const QString& details, MessageIcon icon,
                                  MessageButtons buttons, const QString& title) override;
    std::optional<QString> browseForFolder(const QString& start) override;

  private:
    QWidget* m_parent;
};

/// The folder chooser's title.
inline const QString kSelectDestinationFolder =
    QStringLiteral(QT_TRANSLATE_NOOP("MessageBoxPrompter", "Select a destination folder:"));

}  // namespace quillet
