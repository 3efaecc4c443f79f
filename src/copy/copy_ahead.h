// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/source_file.h"

#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace quillet {

class DeviceSources;
class ScratchRegistry;

/// Works ahead of a copy run on threads of its own for its small files: opens the iPod's file
/// of each next track and, while the run copies into folders it made itself, copies it into an
/// unnamed file of the destination's volume, so that the run's thread only has to name it.
/// Nothing it does can be seen until the run takes a result: it reads the iPod and makes unnamed
/// files, which vanish unless named. A file it cannot open or copy is left to the run, which
/// then meets the error itself, in its order. Owned by the copy run for one run.
class CopyAhead {
  public:
    /// The tracks the run will copy, in its order: their library paths and database sizes.
    struct Job {
        QString path;
        qint64 size = 0;
    };
    /// `destRoot` and `destRootFd` are the destination folder (an O_PATH descriptor will do,
    /// kept open by the caller while this lives); `registry` the run's scratch registry.
    CopyAhead(const QString& deviceRoot, const QString& realDeviceRoot, const QString& destRoot, int destRootFd,
              ScratchRegistry* registry, std::vector<Job> jobs);
    ~CopyAhead();
    CopyAhead(const CopyAhead&) = delete;
    CopyAhead& operator=(const CopyAhead&) = delete;

    /// What was done ahead for job `index`, whose path is `path`: its file copied whole (with its
    /// date) into the unnamed file `copyFd`, which the caller then owns, or else only opened into
    /// `source`. False when nothing was (the run opens and copies it itself). The jobs before
    /// `index` are given up.
    bool take(size_t index, const QString& path, SourceFile& source, int& copyFd);

    /// Whether unnamed copies are of use for the next tracks: only into folders that the run
    /// made itself below the destination, where a file made in the destination gets what a file
    /// made in the folder would (group, default permissions).
    void setCopiesWanted(bool wanted);
    /// No more unnamed copies for the rest of the run, and those made and not taken yet are
    /// removed, once the ones under way are done: they take room, which a full destination
    /// needs for the run's own copy (the run then copies again before it says the drive is full).
    void stopCopies();
    /// The device the unnamed copies lie on: only a folder there can name them.
    dev_t device() const { return m_device; }

    /// Files up to this size are worked on ahead.
    static constexpr qint64 kMaxBytes = qint64(1) << 20;

  private:
    struct Result {
        std::unique_ptr<SourceFile> source;  // null: not opened, or copied already
        int copyFd = -1;
    };
    void work(const QString& deviceRoot, const QString& realDeviceRoot);
    Result prepare(size_t index, DeviceSources& sources);
    /// `source` copied whole, with its date, into a new unnamed file of the destination; -1 when
    /// that failed (the file gone again).
    int copyAhead(SourceFile& source);

    const QString m_destRoot;
    const int m_destRootFd;
    ScratchRegistry* const m_registry;
    const std::vector<Job> m_jobs;
    dev_t m_device = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<size_t, Result> m_ready;  // by job
    size_t m_next = 0;                 // the next job to work on
    size_t m_wanted = 0;               // the run has gone past every job before this one
    int m_working = 0;                 // threads still at work
    int m_copying = 0;                 // threads making an unnamed copy now
    bool m_copiesWanted = true;
    bool m_copiesStopped = false;  // the destination refused one: none for the rest of the run
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

}  // namespace quillet
