// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/message_box_prompter.h"

#include "library/translated.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace quillet {
namespace {

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The answer a box gives when it is closed without a button (Escape, the close box): the
// cancelling button of its set, as the platform's message boxes do.
MessageResult escapeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageResult::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RetryCancel:
        return MessageResult::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return MessageResult::Abort;
    case MessageButtons::YesNo:
        return MessageResult::No;
    }
    return MessageResult::Cancel;
}

// The answer Enter gives: the accepting button of the set.
MessageResult defaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return MessageResult::Ok;
    case MessageButtons::AbortRetryIgnore:
    case MessageButtons::RetryCancel:
        return MessageResult::Retry;
    case MessageButtons::YesNoCancel:
    case MessageButtons::YesNo:
        return MessageResult::Yes;
    }
    return MessageResult::Ok;
}

QMessageBox::StandardButton standardButton(MessageResult result)
{
    switch (result) {
    case MessageResult::Ok:
        return QMessageBox::Ok;
    case MessageResult::Cancel:
        return QMessageBox::Cancel;
    case MessageResult::Abort:
        return QMessageBox::Abort;
    case MessageResult::Retry:
        return QMessageBox::Retry;
    case MessageResult::Ignore:
        return QMessageBox::Ignore;
    case MessageResult::Yes:
        return QMessageBox::Yes;
    case MessageResult::No:
        return QMessageBox::No;
    case MessageResult::Offered:
        break;
    }
    return QMessageBox::NoButton;
}

MessageResult fromQt(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageResult::Ok;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    case QMessageBox::Abort:
        return MessageResult::Abort;
    case QMessageBox::Retry:
        return MessageResult::Retry;
    case QMessageBox::Ignore:
        return MessageResult::Ignore;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    default:
        return escapeAnswer(buttons);
    }
}

}  // namespace

MessageResult MessageBoxPrompter::message(const QString& text, MessageIcon icon, MessageButtons buttons,
                                          const QString& title)
{
    return detailedMessage(text, QString(), icon, buttons, title);
}

MessageResult MessageBoxPrompter::detailedMessage(const QString& text, const QString& details, MessageIcon icon,
                                                  MessageButtons buttons, const QString& title)
{
    return offeringMessage(QString(), text, details, icon, buttons, title);
}

MessageResult MessageBoxPrompter::offeringMessage(const QString& offer, const QString& text, const QString& details,
                                                  MessageIcon icon, MessageButtons buttons, const QString& title)
{
    // A lone carriage return is the old line break of these messages; Qt wants a line feed.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The titles are the program's few constants ("Quillet", "Error"), shown in the user's language.
    QMessageBox box(toQt(icon), translated("Prompter", title), shown, toQt(buttons), m_parent);
    box.setTextFormat(Qt::PlainText);  // paths and names are never markup
    if (!details.isEmpty())
        box.setDetailedText(details);  // shown as plain text
    if (buttons == MessageButtons::AbortRetryIgnore)
        box.setEscapeButton(QMessageBox::Abort);
    QPushButton* offered = nullptr;
    if (!offer.isEmpty()) {
        offered = box.addButton(offer, QMessageBox::ActionRole);
        // The offer is an extra: Enter and Escape answer with the standard buttons, as they do
        // without it (a box with one more button would find no escape button of its own).
        box.setDefaultButton(standardButton(defaultAnswer(buttons)));
        if (!box.escapeButton())
            box.setEscapeButton(standardButton(escapeAnswer(buttons)));
    }
    const int answer = box.exec();
    if (offered && box.clickedButton() == offered)
        return MessageResult::Offered;
    return fromQt(answer, buttons);
}

std::optional<QString> MessageBoxPrompter::browseForFolder(const QString& start)
{
    const QString folder = QFileDialog::getExistingDirectory(
        m_parent, translated("MessageBoxPrompter", kSelectDestinationFolder), start, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

}  // namespace quillet
