// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/destination_check.h"

#include "copy/scratch_name.h"
#include "library/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr int kToolTipSlack = 4;  // pixels

bool folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool exists(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

/// The path's lexical parent: everything before its last "/" ("/" for a folder in the root).
QString lexicalParent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

/// Whether `path`, existing or not, is the folder `root` or would lie inside it. Links, "..",
/// bind mounts and letter case are seen through: the folders are compared by identity (device
/// and inode), going up from the deepest folder of `path` that exists.
bool onOrInside(const QString& path, const QString& root)
{
    struct stat rootInfo {};
    if (root.isEmpty() || ::stat(QFile::encodeName(root).constData(), &rootInfo) != 0)
        return false;
    // The part that exists resolved as the system resolves it (a link and then ".." leads
    // wherever the link points), the rest appended as the folder creation will read it.
    // Not cleaned: "link/.." is the link's parent, not the folder that holds the link.
    QString existing = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    QStringList rest;
    while (existing != QLatin1String("/") && !exists(existing)) {
        rest.prepend(existing.mid(lexicalParent(existing).size() + 1));
        existing = lexicalParent(existing);
    }
    QString folder = QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + QLatin1Char('/') + rest.join(u'/'));
    while (folder != QLatin1String("/") && !exists(folder))
        folder = lexicalParent(folder);
    folder = QFileInfo(folder).canonicalFilePath();
    for (;;) {
        struct stat info {};
        if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && info.st_dev == rootInfo.st_dev
            && info.st_ino == rootInfo.st_ino)
            return true;
        if (folder.isEmpty() || folder == QLatin1String("/"))
            return false;
        folder = lexicalParent(folder);
    }
}

/// Creates and removes a scratch file in the folder: 0 when the folder takes files, else the
/// errno of the creation. Named as the run's scratch files are, so that one a killed process
/// leaves behind is known as such and removed by a later run.
int scratchTrial(const QString& folder)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name =
            QFile::encodeName(scratchFileName(folder, folder + QStringLiteral("/check"), ::getpid(), attempt));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        ::close(fd);
        ::unlink(name.constData());
        return 0;
    }
    return 0;  // every name taken: nothing learnt, the run will tell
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

DestinationCheck::Result DestinationCheck::check(DestinationBox& box, Prompter& prompter, const QString& deviceRoot)
{
    CreateError = false;
    const QString text = box.text();
    if (text.isEmpty()) {
        prompter.message(QCoreApplication::translate("DestinationCheck", "Please specify a destination path."),
                         MessageIcon::Exclamation, MessageButtons::Ok, kTitleQuillet);
        box.setFocus();
        return {};
    }
    // Before anything else touches the path: even the trial creation would write to the iPod.
    if (onOrInside(text, deviceRoot)) {
        prompter.message(
            QCoreApplication::translate("DestinationCheck", "Please choose a destination outside the iPod."),
            MessageIcon::Exclamation, MessageButtons::Ok, kTitleQuillet);
        box.setFocus();
        box.selectAll();
        return {};
    }
    if (folderExists(text)) {
        // A folder that takes no files would fail every song of the run, each with a message of
        // its own: refused here once, with the reason.
        const int err = scratchTrial(text);
        if (err == EROFS || err == EACCES || err == EPERM) {
            QString message = QCoreApplication::translate("DestinationCheck", "The destination folder is read-only.");
            if (err != EROFS)
                message += QChar(u'\r') + QString::fromLocal8Bit(std::strerror(err));
            prompter.message(message, MessageIcon::Critical, MessageButtons::Ok, kTitleError);
            return {};
        }
        return Result{true, {}};
    }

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
        prompter.message(QCoreApplication::translate("DestinationCheck", "Unable to create folder."),
                         MessageIcon::Critical, MessageButtons::Ok, kTitleError);
        CreateError = false;
        return {};
    }
    if (!ok) {
        prompter.message(QCoreApplication::translate("DestinationCheck", "Invalid destination path."),
                         MessageIcon::Exclamation, MessageButtons::Ok, kTitleQuillet);
        box.setFocus();
        box.selectAll();
        return {};
    }
    if (prompter.message(QCoreApplication::translate("DestinationCheck", "Destination folder does not exist. Create?"),
                         MessageIcon::Question, MessageButtons::OkCancel, kTitleQuillet)
        != MessageResult::Ok)
        return {};
    QDir().mkpath(text);
    return Result{true, {}};
}

}  // namespace quillet
