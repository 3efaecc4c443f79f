// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

/// The file a copy writes into before it takes its destination name in one step.

#include "copy/copy_error.h"

#include <QByteArray>
#include <QString>

namespace quillet {

class ScratchRegistry;

/// The scratch file a copy writes into before it takes the destination name. Where the file
/// system has them it is an unnamed file (O_TMPFILE), which vanishes by itself when the program
/// dies; else a hidden name in the same folder that says it is Quillet's and which process and
/// which file it belongs to (".quillet-PID-N-NAME.part"), so that a later run can remove it once
/// that process is gone. Discarded (never left behind) unless committed.
///
/// Everything happens relative to an open descriptor of the destination's folder, the one the
/// run checked: the scratch file is made there, and it takes its name there, so a folder that
/// is swapped for a link meanwhile cannot send the file anywhere else. No name is followed: a
/// link under the destination name is a name taken like any other, and replacing it (only when
/// asked to) replaces the link, never what it points to.
class ScratchFile {
  public:
    explicit ScratchFile(ScratchRegistry* registry = nullptr) : m_registry(registry) {}
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile()
    {
        discard();
        closeOwnFolder();
    }

    /// Creates the scratch file for `destination` in its folder `folder`, which is opened by its
    /// path (for callers that have no checked descriptor of it). `allowUnnamed` false takes the
    /// hidden-name way, as on FAT and exFAT volumes.
    CopyError create(const QString& folder, const QString& destination, bool allowUnnamed = true);
    /// The same in the open folder `folderFd` (O_PATH will do), whose path is `folder`; the
    /// caller keeps the descriptor open until the commit.
    CopyError createIn(int folderFd, const QString& folder, const QString& destination, bool allowUnnamed = true);
    /// The unnamed way alone, in the open folder `folderFd`; false where the file system (or a
    /// missing /proc) does not allow it.
    bool createUnnamed(const QString& folder, int folderFd);
    /// The hidden-name way alone, in the open folder `folderFd`.
    CopyError createNamed(int folderFd, const QString& folder, const QString& destination);
    int fd() const { return m_fd; }
    /// Gives the unnamed file up to the caller, who closes it; the scratch file is then empty.
    int release();
    /// Takes over `fd`, an unnamed file made by another ScratchFile of the run on the same volume,
    /// to be committed into `folder` (with its descriptor `folderFd`).
    void adoptUnnamed(int fd, const QString& folder, int folderFd);
    bool isNamed() const { return !m_named.isEmpty(); }
    /// The hidden name's path, empty for an unnamed file.
    const QString& name() const { return m_named; }

    /// Closes the file and gives it the name of `destination` (a path in the scratch file's
    /// folder) in that folder. With `replace` false whatever holds the name is kept, also a file
    /// that another program puts there at the last moment: that gives error 58 (file already
    /// exists). With `replace` true an existing file (or link) is replaced in one step. A folder
    /// under the name gives 70. An error discards the scratch file.
    CopyError commit(const QString& destination, bool replace);
    void discard();

  private:
    /// Links the unnamed file as `name` in the folder: from its descriptor where the kernel
    /// allows it, else through /proc. Never replaces.
    int linkUnnamed(const char* name);
    /// Gives the hidden name the name `name` without replacing anything.
    int renameNoReplace(const QByteArray& name);
    void closeOwnFolder();

    ScratchRegistry* m_registry;
    int m_fd = -1;
    int m_folderFd = -1;     // the folder the file is made and named in
    int m_ownFolderFd = -1;  // that folder, when opened here by its path
    QString m_folder;
    QString m_named;         // the hidden name's path
    QByteArray m_namedLeaf;  // the hidden name in the folder
};

/// Closes a descriptor, reporting a failure of the final write-back as an error.
Error closeChecked(int fd);

}  // namespace quillet
