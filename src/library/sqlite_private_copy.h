// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/error.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QTemporaryDir;

namespace quillet {

/// A private copy of an SQLite library that was left in the middle of a write: a hot rollback
/// journal or a write-ahead log lies beside one of its files. Opened in place with
/// immutable=1, SQLite would ignore both and read half-written pages; opened normally, it would
/// roll back or check-point on the device. The copy lets SQLite recover the library in a
/// folder of our own instead. Owns that folder, removed with it. The folder's name carries the
/// process id, so that a later load can remove the folder of a process that died meanwhile.
class SqlitePrivateCopy {
  public:
    SqlitePrivateCopy();
    ~SqlitePrivateCopy();
    SqlitePrivateCopy(const SqlitePrivateCopy&) = delete;
    SqlitePrivateCopy& operator=(const SqlitePrivateCopy&) = delete;

    /// Whether any of the database files `databases` (missing ones are skipped) has a
    /// "-journal" or "-wal" file beside it.
    static bool needed(const QStringList& databases);

    /// Copies each existing file of `databases` with its "-journal" and "-wal" files into one
    /// private temporary folder, keeping their names (SQLite finds a journal by its name).
    /// The files must have distinct names and be regular files: anything else (a FIFO, a
    /// device) is error 75 naming it, and is never opened in a way that could wait on it.
    /// The folder is made in the system's temporary folder (TMPDIR), which must exist and must
    /// not lie on the device under `deviceRoot`.
    Error make(const QStringList& databases, const QString& deviceRoot);

    /// Where the copy of `original` lies; `original` itself when no copy was made of it.
    QString pathOf(const QString& original) const;

    /// The name of a private folder of process `pid` before its random part: "quillet-library-PID-".
    static QString folderPrefix(qint64 pid);
    /// Whether `name` is the name of a private folder; `pid` gets its process.
    static bool parseFolderName(const QString& name, qint64& pid);

    /// Removes from the system's temporary folder the private folders of processes that no
    /// longer exist, and only those: a live process (another window, another command) may be
    /// reading its copy. Run as a load starts.
    static void removeStale();
    /// Removes this process's own private folders: for a program that ends at once, from a
    /// thread of its own, while a load may still be running.
    static void removeOwn();

  private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_copied;  // the originals that have a copy
};

}  // namespace quillet
