// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/device_path.h"

#include "library/caseless_key.h"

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
        if (sameCaseless(entry, name))
            return entry;
    return {};
}

/// `root` and the components below it, "." left out, as the case-tolerant walk joins them.
QString joined(const QString& root, const QStringList& parts)
{
    QString path = root;
    for (const QString& part : parts)
        if (part != QLatin1String("."))
            path += QLatin1Char('/') + part;
    return path;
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
    // Mostly the path is there as given: one look-up where the walk below takes one per component.
    if (const QString whole = joined(current, parts); whole != current && QFileInfo::exists(whole))
        return whole;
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

namespace {

/// The root without its trailing slashes and the rest of `trackPath` below it ("" or starting
/// with "/"); false when the path is not under the root.
bool splitTrackPath(const QString& root, const QString& trackPath, QString& base, QString& rest)
{
    base = root;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return false;
    if (trackPath != base && !trackPath.startsWith(base + QLatin1Char('/')) && base != QLatin1String("/"))
        return false;
    rest = base == QLatin1String("/") ? trackPath : trackPath.mid(base.size());
    return rest.isEmpty() || rest.startsWith(QLatin1Char('/'));
}

}  // namespace

std::optional<QString> openableTrackPath(const QString& root, const QString& trackPath)
{
    QString base;
    QString rest;
    if (!splitTrackPath(root, trackPath, base, rest))
        return std::nullopt;
    return locateOnDevice(base, rest);
}

std::optional<QString> literalTrackPath(const QString& root, const QString& trackPath)
{
    QString base;
    QString rest;
    if (!splitTrackPath(root, trackPath, base, rest))
        return std::nullopt;
    // Mostly a plain path, taken as it is; only one with "." or ".." components or doubled
    // slashes needs taking apart.
    if (!rest.contains(QLatin1String("/.")) && !rest.contains(QLatin1String("//")) && !rest.endsWith(QLatin1Char('/')))
        return base + rest;
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.contains(QLatin1String("..")))
        return std::nullopt;
    return joined(base, parts);
}

}  // namespace quillet
