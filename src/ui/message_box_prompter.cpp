#include "ui/message_box_prompter.h"

#include "library/translated.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quillet {
namespace {

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The answer a box gives when it is closed without a button (Escape, the close box): the
// cancelling button of its set, as the platform's message boxes do.
MessageResult escapeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return MessageResult::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RetryCancel: return MessageResult::Cancel;
    case MessageButtons::AbortRetryIgnore: return MessageResult::Abort;
    case MessageButtons::YesNo: return MessageResult::No;
    }
    return MessageResult::Cancel;
}

MessageResult fromQt(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Abort: return MessageResult::Abort;
    case QMessageBox::Retry: return MessageResult::Retry;
    case QMessageBox::Ignore: return MessageResult::Ignore;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    default: return escapeAnswer(buttons);
    }
}

}  // namespace

MessageResult MessageBoxPrompter::message(const QString& text, MessageIcon icon,
                                          MessageButtons buttons, const QString& title)
{
    return detailedMessage(text, QString(), icon, buttons, title);
}

MessageResult MessageBoxPrompter::detailedMessage(const QString& text, const QString& details, MessageIcon icon,
                                                  MessageButtons buttons, const QString& title)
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
    return fromQt(box.exec(), buttons);
}

std::optional<QString> MessageBoxPrompter::browseForFolder(const QString& start)
{
    const QString folder = QFileDialog::getExistingDirectory(
        m_parent, translated("MessageBoxPrompter", kSelectDestinationFolder), start,
        QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

}  // namespace quillet
