// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/preview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

namespace quillet {

namespace {

using MakePreview = Preview* (*)(Prompter&, QWidget*);

// Every place is relative to the program, never a path of the machine that built it: an
// installed copy, or one unpacked under any prefix, loads its own module. The module named by
// QUILLET_PREVIEW_MODULE comes first (the tests, whose programs are not beside one), then the
// module beside the program (the build puts it there), then where an install puts it
// (lib/quillet beside bin).
QStringList modulePlaces()
{
    QStringList places;
    if (const QString named = qEnvironmentVariable("QUILLET_PREVIEW_MODULE"); !named.isEmpty())
        places << named;
    const QString bin = QCoreApplication::applicationDirPath();
    places << bin + QStringLiteral("/" QUILLET_PREVIEW_MODULE_NAME)
           << bin + QStringLiteral("/" QUILLET_PREVIEW_MODULE_FROM_BIN "/" QUILLET_PREVIEW_MODULE_NAME);
    return places;
}

}  // namespace

Preview* makePreview(Prompter& prompter, QWidget* owner, QString* error)
{
    static MakePreview make = nullptr;
    if (!make) {
        QString reasons;
        for (const QString& place : modulePlaces()) {
            if (!QFileInfo::exists(place))
                continue;
            QLibrary module(place);
            make = reinterpret_cast<MakePreview>(module.resolve("quilletMakePreview"));
            if (make)
                break;  // the module stays loaded for the rest of the program
            reasons += module.errorString() + QLatin1Char('\n');
        }
        if (!make) {
            if (error)
                *error = reasons.isEmpty()
                             ? QStringLiteral("%1 not found").arg(QStringLiteral(QUILLET_PREVIEW_MODULE_NAME))
                             : reasons.trimmed();
            return nullptr;
        }
    }
    return make(prompter, owner);
}

}  // namespace quillet
