#pragma once

#include "copy/byte_copy.h"

#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace quillet {

class DeviceSources;

/// Works ahead of a copy run on a thread of its own for its small files: opens the iPod's file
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

    /// What was done ahead for job `index`, whose path is `path`: its file opened into `source`
    /// and, when `copyFd` is not -1, copied whole (with its date) into that unnamed file, which
    /// the caller then owns. False when nothing was (the run opens and copies it itself). The
    /// jobs before `index` are given up.
    bool take(size_t index, const QString& path, SourceFile& source, int& copyFd);

    /// Whether unnamed copies are of use for the next tracks: only into folders that the run
    /// made itself below the destination, where a file made in the destination gets what a file
    /// made in the folder would (group, default permissions).
    void setCopiesWanted(bool wanted);
    /// The device the unnamed copies lie on: only a folder there can name them.
    dev_t device() const { return m_device; }

    /// Files up to this size are worked on ahead.
    static constexpr qint64 kMaxBytes = qint64(1) << 20;

private:
    struct Result {
        size_t index = 0;
        std::unique_ptr<SourceFile> source;  // null: not opened
        int copyFd = -1;
    };
    void work(QString deviceRoot, QString realDeviceRoot);
    Result prepare(size_t index, DeviceSources& sources);

    const QString m_destRoot;
    const int m_destRootFd;
    ScratchRegistry* const m_registry;
    const std::vector<Job> m_jobs;
    dev_t m_device = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Result> m_ready;
    size_t m_wanted = 0;       // the run has gone past every job before this one
    bool m_copiesWanted = true;
    bool m_copiesStopped = false;  // the destination refused one: none for the rest of the run
    bool m_stop = false;
    bool m_done = false;
    std::thread m_thread;
};

}  // namespace quillet
