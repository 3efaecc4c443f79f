// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quillet {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
/// `Offered`: the button a message added of its own (offeringMessage), e.g. "Open Folder".
enum class MessageResult { Ok, Cancel, Abort, Retry, Ignore, Yes, No, Offered };

inline const QString kTitleQuillet = QStringLiteral("Quillet");
inline const QString kTitleError = QStringLiteral(QT_TRANSLATE_NOOP("Prompter", "Error"));

/// Asks the user a question or tells them something, and returns their answer.
/// The window shows a modal message box; tests and the command line answer themselves.
class Prompter {
  public:
    virtual ~Prompter() = default;

    virtual MessageResult message(const QString& text, MessageIcon icon, MessageButtons buttons,
                                  const QString& title) = 0;
    /// The same with `details` (lines of text, e.g. the songs a run did not copy and why) that
    /// the window keeps folded under the message until asked for. Whoever has no such place
    /// shows the message alone, as this does.
    virtual MessageResult detailedMessage(const QString& text, const QString& /*details*/, MessageIcon icon,
                                          MessageButtons buttons, const QString& title)
    {
        return message(text, icon, buttons, title);
    }

    /// detailedMessage with one more button, captioned `offer` (the end of a run's "Open Folder"),
    /// after the standard ones; MessageResult::Offered when that one was chosen. Whoever has no
    /// place for such a button shows the message without it, as this does.
    virtual MessageResult offeringMessage(const QString& offer, const QString& text, const QString& details,
                                          MessageIcon icon, MessageButtons buttons, const QString& title)
    {
        Q_UNUSED(offer);
        return detailedMessage(text, details, icon, buttons, title);
    }

    /// The folder chooser ("Select a destination folder:"), starting at `start`.
    /// Empty when the user cancels.
    virtual std::optional<QString> browseForFolder(const QString& start) = 0;
};

}  // namespace quillet
