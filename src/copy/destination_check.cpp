#include "copy/destination_check.h"

#include "library/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr int kToolTipSlack = 4;  // pixels

bool folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

void txtDestination_Change(DestinationBox& box)
{
    const QString text = box.text();
    if (box.textWidth(text) >= box.boxWidth() - kToolTipSlack)
        box.setToolTip(text);
    else
        box.setToolTip(QString());
}

void cmdBrowse_Click(DestinationBox& box, Prompter& prompter)
{
    const std::optional<QString> chosen = prompter.browseForFolder(box.text());
    if (chosen && !chosen->isEmpty())
        box.setText(*chosen);
}

QString parentFolder(const QString& path)
{
    QString trimmed = path;
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return {};  // the root, or nothing at all
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    QString parent = trimmed.left(slash);
    while (parent.endsWith(QLatin1Char('/')))
        parent.chop(1);
    return parent.isEmpty() ? QStringLiteral("/") : parent;
}

bool DestinationCheck::ValidatePath(const QString& Path)
{
    const QString Parent = parentFolder(Path);
    const bool parentExists = folderExists(Parent);
    if (!parentExists && (Parent.isEmpty() || !ValidatePath(Parent)))
        return false;
    if (::mkdir(QFile::encodeName(Path).constData(), 0777) != 0) {
        const Error error = errorFromErrno(errno == ENOENT ? ENOTDIR : errno);
        if (error.number != ErrorNumber::BadFileName)
            CreateError = true;
        return false;
    }
    if (parentExists)
        TrialFolder = Path;
    m_trialFolders << Path;
    return true;
}

Error DestinationCheck::removeTrial()
{
    // Only the folders the trial made are removed, deepest first; they are empty unless
    // something else wrote into them meanwhile, and then that is not ours to delete.
    Error error;
    for (qsizetype i = m_trialFolders.size() - 1; i >= 0; --i) {
        if (::rmdir(QFile::encodeName(m_trialFolders.at(i)).constData()) != 0 && !error)
            error = errorFromErrno(errno);
    }
    m_trialFolders.clear();
    TrialFolder.clear();
    return error;
}

DestinationCheck::Result DestinationCheck::check(DestinationBox& box, Prompter& prompter)
{
    CreateError = false;
    const QString text = box.text();
    if (text.isEmpty()) {
        prompter.message(QStringLiteral("Please specify a destination path."), MessageIcon::Exclamation,
                         MessageButtons::Ok, kTitleQuillet);
        box.setFocus();
        return {};
    }
    if (folderExists(text))
        return Result{true, {}};

    m_trialFolders.clear();
    TrialFolder.clear();
    const bool ok = ValidatePath(text);
    if (!TrialFolder.isEmpty() || !m_trialFolders.isEmpty()) {
        if (const Error error = removeTrial())
            return Result{false, error};
    }

    if (!ok && CreateError) {
        // The folder could be named but not made (a read-only volume, a file in the way):
        // asking whether to create it would only lead to the same failure.
        prompter.message(QStringLiteral("Unable to create folder."), MessageIcon::Critical,
                         MessageButtons::Ok, kTitleError);
        CreateError = false;
        return {};
    }
    if (!ok) {
        prompter.message(QStringLiteral("Invalid destination path."), MessageIcon::Exclamation,
                         MessageButtons::Ok, kTitleQuillet);
        box.setFocus();
        box.selectAll();
        return {};
    }
    if (prompter.message(QStringLiteral("Destination folder does not exist. Create?"),
                         MessageIcon::Question, MessageButtons::OkCancel, kTitleQuillet)
        != MessageResult::Ok)
        return {};
    QDir().mkpath(text);
    return Result{true, {}};
}

}  // namespace quillet
