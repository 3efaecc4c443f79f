#include "library/device_path.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace quillet {

namespace {

QString matchCaseInsensitive(const QString& dir, const QString& name)
{
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

}  // namespace

std::optional<QString> locateOnDevice(const QString& root, const QString& relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return std::nullopt;

    QString current = root;
    while (current.size() > 1 && current.endsWith(QLatin1Char('/')))
        current.chop(1);
    bool literal = false;  // once a component is missing, nothing below it can be listed
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        const QString candidate = current + QLatin1Char('/') + part;
        if (!literal && !QFileInfo::exists(candidate)) {
            const QString match = matchCaseInsensitive(current, part);
            if (!match.isEmpty()) {
                current += QLatin1Char('/') + match;
                continue;
            }
            literal = true;
        }
        current = candidate;
    }
    return current;
}

std::optional<QString> openableTrackPath(const QString& root, const QString& trackPath)
{
    QString base = root;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return std::nullopt;
    if (trackPath != base && !trackPath.startsWith(base + QLatin1Char('/')) && base != QLatin1String("/"))
        return std::nullopt;
    const QString rest = base == QLatin1String("/") ? trackPath : trackPath.mid(base.size());
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return locateOnDevice(base, rest);
}

}  // namespace quillet
