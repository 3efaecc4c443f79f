// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

/// The scratch files and folders one copy run made, for a clean-up from any thread.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>

namespace quillet {

/// The named scratch files and the folders of one run, so that a clean-up from another thread
/// (the command line's second Ctrl-C) removes exactly this run's own and nothing else.
class ScratchRegistry {
  public:
    /// Whether an unnamed scratch file can be given its name from its descriptor alone
    /// (linkat with AT_EMPTY_PATH, which older kernels allow only to privileged processes):
    /// learnt by the run's first commit, so that later ones take the way that works at once.
    enum class EmptyPathLink { Unknown, Works, Refused };
    EmptyPathLink emptyPathLink() const { return m_emptyPathLink.load(std::memory_order_relaxed); }
    void setEmptyPathLink(EmptyPathLink way) { m_emptyPathLink.store(way, std::memory_order_relaxed); }

    void addFile(const QString& path);
    void forgetFile(const QString& path);
    /// Makes the folder `name` in the open folder `parentFd` (its path `path`) and registers it,
    /// in one step that a clean-up from another thread never falls between. Registered in the
    /// order made, so a folder comes after the one that holds it. mkdirat's result and errno.
    int makeFolder(int parentFd, const char* name, const QString& path);
    /// Creates the new file `name` in the open folder `folderFd` (its path `path`), for reading
    /// and writing, never through a link, and registers it in the same step. openat's result.
    int createFile(int folderFd, const char* name, const QString& path);
    /// Removes every registered file and then every registered folder that is empty, the last
    /// made first (an album folder before its artist's). `final` (the program ends at once):
    /// nothing more is made through the registry afterwards (ECANCELED).
    void removeAll(bool final = false);

  private:
    bool m_closed = false;  // guarded by m_mutex
    std::atomic<EmptyPathLink> m_emptyPathLink{EmptyPathLink::Unknown};
    QMutex m_mutex;
    QList<QByteArray> m_files;
    QList<QByteArray> m_folders;
};

}  // namespace quillet
