// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/overwrite_answer.h"

#include <QCoreApplication>

namespace quillet {

QString overwriteQuestionText(const QString& path)
{
    return QCoreApplication::translate("Overwrite", "File already exists: \"%1\". Replace it?").arg(path);
}

QString OverwriteState::ask()
{
    OverwriteChoice = OverwriteAnswer::Cancel;
    return overwriteQuestionText(OverwritePath);
}

void OverwriteState::answer(int Index, bool sameForAll)
{
    OverwriteChoice = Index;
    OverwriteForAll = sameForAll && (Index == OverwriteAnswer::Replace || Index == OverwriteAnswer::Skip);
}

}  // namespace quillet
