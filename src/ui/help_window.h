// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace quillet {

/// The program's help: how to copy songs off an iPod, which iPods work, and what to do when
/// none is found.
QString helpHtml();

/// "Quillet Help", a window of its own beside the main window (never modal), showing help text
/// in a browser that follows its links. Owned by its parent, the main window.
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent);

    void setHtml(const QString& html);
    /// The text shown, as plain text.
    QString plainText() const;

    QTextBrowser* txtHelp;
};

}  // namespace quillet
