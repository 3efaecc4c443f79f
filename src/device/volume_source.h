// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>

#include <vector>

namespace quillet {

/// One place an iPod may be: a mounted volume, or a folder the user named with --device PATH.
struct Volume {
    QString root;            // mount point or named folder: absolute, clean, no trailing "/"
    QString label;           // the file system's label, else the root's last folder name
    bool removable = false;  // its disk is removable or attached by USB
    bool named = false;      // named with --device: looked at whatever kind of volume holds it
};

/// Answers which mounted volumes exist, with root, label and whether removable, plus the folders
/// named on the command line. One implementation per platform (SystemVolumeSource on Linux);
/// tests fake it. Asked again at every rescan, once a second while no iPod is present, so it
/// must be cheap and must not touch the contents of volumes that are not iPod candidates.
class VolumeSource {
  public:
    virtual ~VolumeSource() = default;

    /// The mounted volumes ordered by root path, then the named folders in the order given.
    virtual std::vector<Volume> volumes() = 0;
};

/// Whether a volume is one that is looked at for an iPod: a named folder, a removable or USB
/// disk, or a volume mounted under /media or /run/media, where desktop automounters put
/// hot-plugged media. Fixed disks elsewhere are never looked into.
bool isIPodCandidate(const Volume& volume);

/// One entry of the iPod chooser: its text "(" + root + ") " + label, and the root it stands for,
/// kept beside the text so that a label or root with parentheses never confuses the two.
struct IPodEntry {
    QString text;
    QString root;         // empty for a device that is not mounted
    QString device;       // the device watcher's name for the device, empty when it knows none
    bool mounted = true;  // false: offered as "LABEL (not mounted)", mounted when chosen
};

/// The chooser's text for a volume: "(" + root + ") " + label.
QString iPodEntryText(const Volume& volume);

/// The iPods among `source`'s volumes, in its order: candidates (isIPodCandidate) that are
/// iPods (isIPod: a track database, a shuffle's iTunesSD or a media file in the Music folders). A volume that
/// cannot be looked at, or whose root is empty, is left out and the scan goes on with the next.
std::vector<IPodEntry> findIPods(VolumeSource& source);

}  // namespace quillet
