#pragma once

#include <QString>

#include <optional>

namespace quillet {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MessageResult { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

inline const QString kTitleQuillet = QStringLiteral("Quillet");
inline const QString kTitleError = QStringLiteral("Error");

/// Asks the user a question or tells them something, and returns their answer.
/// The window shows a modal message box; tests and the command line answer themselves.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual MessageResult message(const QString& text, MessageIcon icon, MessageButtons buttons,
                                  const QString& title) = 0;

    /// The folder chooser ("Select a destination folder:"), starting at `start`.
    /// Empty when the user cancels.
    virtual std::optional<QString> browseForFolder(const QString& start) = 0;
};

}  // namespace quillet
