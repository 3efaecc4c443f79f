// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/library_loading.h"

#include "library/prompter.h"
#include "library/translated.h"

#include <QCoreApplication>
#include <QString>

namespace quillet {

Error unreadableDatabase(int number, const QString& path, const QString& reason)
{
    return Error::of(number, translated("Loading", kDatabaseUnreadable) + QLatin1Char(' ') + path + QStringLiteral(": ")
                                 + reason);
}

void beginLoading(Library& library, ReaderHost& host)
{
    library.Loading = true;
    host.setStatusText(QCoreApplication::translate("Loading", "Please wait..."));
    host.repaintWindow();
    host.repaintDeviceList();
    if (host.isMinimized())
        host.setWindowCaption(host.statusText());
}

qint64 loadingPercent(qint64 count, qint64 total)
{
    const qint64 scaled = 100 * count;
    qint64 percent = scaled / total;
    const qint64 remainder = scaled % total;
    if (2 * remainder > total || (2 * remainder == total && percent % 2 != 0))
        ++percent;
    return percent;
}

void showLoadingPercent(ReaderHost& host, qint64 percent)
{
    const QString text = QCoreApplication::translate("Loading", "Loading music... %1%").arg(percent);
    if (host.statusText() == text)
        return;
    host.setStatusText(text);
    if (host.isMinimized())
        host.setWindowCaption(text);
    host.repaintWindow();
}

void endLoading(Library& library, ReaderHost& host, const Error& error)
{
    if (error)
        host.showReaderError(error.message());
    host.setProgressValue(0);
    library.Loading = false;
    host.setWindowCaption(kTitleQuillet);
}

}  // namespace quillet
