// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/prompter.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quillet::test {

/// A Prompter that records every message box and answers from a script. Unscripted questions
/// get `fallback` (or, when a responder is set, whatever it returns), so no test ever blocks.
class RecordingPrompter : public Prompter {
  public:
    struct Shown {
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
        QString title;
        QString details;  // the folded text of detailedMessage; empty for a plain message
        QString offer;    // the caption of the button offeringMessage added; empty for none
    };

    std::vector<Shown> shown;
    std::deque<MessageResult> answers;  // consumed in order, one per message box
    MessageResult fallback = MessageResult::Cancel;
    /// Answers a message itself when set; called before the script, e.g. to clear a fault
    /// before answering Retry. Returning nothing falls back to the script.
    std::function<std::optional<MessageResult>(const Shown&)> responder;

    std::optional<QString> folderToChoose;  // browseForFolder's answer
    QStringList browseStarts;

    MessageResult message(const QString& text, MessageIcon icon, MessageButtons buttons, const QString& title) override
    {
        return record(Shown{text, icon, buttons, title, QString(), QString()});
    }

    MessageResult detailedMessage(const QString& text, const QString& details, MessageIcon icon, MessageButtons buttons,
                                  const QString& title) override
    {
        return record(Shown{text, icon, buttons, title, details, QString()});
    }

    /// Answer MessageResult::Offered (script or responder) to choose the offered button.
    MessageResult offeringMessage(const QString& offer, const QString& text, const QString& details, MessageIcon icon,
                                  MessageButtons buttons, const QString& title) override
    {
        return record(Shown{text, icon, buttons, title, details, offer});
    }

    std::optional<QString> browseForFolder(const QString& start) override
    {
        browseStarts << start;
        return folderToChoose;
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Shown& s : shown)
            result << s.text;
        return result;
    }

  private:
    MessageResult record(Shown message)
    {
        shown.push_back(std::move(message));
        if (responder)
            if (const auto answer = responder(shown.back()))
                return *answer;
        if (!answers.empty()) {
            const MessageResult answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return fallback;
    }
};

}  // namespace quillet::test
