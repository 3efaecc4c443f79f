// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "device/volume_source.h"

#include "device/library_load.h"

namespace quillet {

namespace {

/// Whether `root` is `folder` itself or lies below it.
bool isAtOrBelow(const QString& root, const QString& folder)
{
    return root == folder || root.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

bool isIPodCandidate(const Volume& volume)
{
    return volume.named || volume.removable || isAtOrBelow(volume.root, QStringLiteral("/media"))
           || isAtOrBelow(volume.root, QStringLiteral("/run/media"));
}

QString iPodEntryText(const Volume& volume)
{
    return QLatin1Char('(') + volume.root + QStringLiteral(") ") + volume.label;
}

std::vector<IPodEntry> findIPods(VolumeSource& source)
{
    std::vector<IPodEntry> entries;
    for (const Volume& volume : source.volumes()) {
        if (volume.root.isEmpty() || !isIPodCandidate(volume))
            continue;
        if (!isIPod(volume.root))
            continue;
        entries.push_back(IPodEntry{iPodEntryText(volume), volume.root, QString(), true});
    }
    return entries;
}

}  // namespace quillet
