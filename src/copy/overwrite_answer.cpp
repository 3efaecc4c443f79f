#include "copy/overwrite_answer.h"

namespace quillet {

QString overwriteQuestionText(const QString& path)
{
    return QStringLiteral("File already exists: \"") + path + QStringLiteral("\". Replace it?");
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
