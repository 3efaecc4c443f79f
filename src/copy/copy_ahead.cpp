// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/copy_ahead.h"

#include "copy/copy_finish.h"
#include "copy/device_sources.h"
#include "copy/scratch_file.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr size_t kWindow = 32;  // jobs worked on ahead of the run at most: each holds a descriptor
// Making, filling and dating an unnamed file costs about what naming it costs the run: two
// threads keep the run from waiting.
constexpr int kThreads = 2;

}  // namespace

CopyAhead::CopyAhead(const QString& deviceRoot, const QString& realDeviceRoot, const QString& destRoot, int destRootFd,
                     ScratchRegistry* registry, std::vector<Job> jobs)
    : m_destRoot(destRoot), m_destRootFd(destRootFd), m_registry(registry), m_jobs(std::move(jobs))
{
    struct stat info {};
    if (m_destRootFd < 0 || ::fstat(m_destRootFd, &info) != 0)
        m_copiesStopped = true;
    m_device = info.st_dev;
    m_working = kThreads;
    for (int i = 0; i < kThreads; ++i)
        m_threads.emplace_back([this, deviceRoot, realDeviceRoot] { work(deviceRoot, realDeviceRoot); });
}

CopyAhead::~CopyAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    for (const auto& [index, result] : m_ready)
        if (result.copyFd >= 0)
            ::close(result.copyFd);
}

void CopyAhead::stopCopies()
{
    std::unique_lock lock(m_mutex);
    m_copiesStopped = true;
    m_changed.wait(lock, [&] { return m_copying == 0; });
    for (auto& [index, result] : m_ready)
        if (result.copyFd >= 0) {
            ::close(result.copyFd);
            result.copyFd = -1;  // and no file opened: the run opens it itself
        }
}

void CopyAhead::setCopiesWanted(bool wanted)
{
    const std::lock_guard lock(m_mutex);
    m_copiesWanted = wanted;
}

bool CopyAhead::take(size_t index, const QString& path, SourceFile& source, int& copyFd)
{
    copyFd = -1;
    std::unique_lock lock(m_mutex);
    if (index > m_wanted) {
        m_wanted = index;
        m_changed.notify_all();  // room for more work ahead
    }
    while (!m_ready.empty() && m_ready.begin()->first < index) {  // given up
        if (m_ready.begin()->second.copyFd >= 0)
            ::close(m_ready.begin()->second.copyFd);
        m_ready.erase(m_ready.begin());
    }
    for (;;) {
        if (const auto found = m_ready.find(index); found != m_ready.end()) {
            Result result = std::move(found->second);
            m_ready.erase(found);
            lock.unlock();
            // The walk may have met another track than was planned (the tree changed meanwhile).
            if ((!result.source && result.copyFd < 0) || m_jobs[index].path != path) {
                if (result.copyFd >= 0)
                    ::close(result.copyFd);
                return false;
            }
            if (result.source)
                source.takeFrom(*result.source);
            copyFd = result.copyFd;
            return true;
        }
        if (index >= m_jobs.size() || m_working == 0)
            return false;
        m_changed.wait(lock);
    }
}

void CopyAhead::work(const QString& deviceRoot, const QString& realDeviceRoot)
{
    DeviceSources sources(deviceRoot, realDeviceRoot);
    for (;;) {
        size_t index = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || std::max(m_next, m_wanted) < m_wanted + kWindow; });
            index = std::max(m_next, m_wanted);  // the run is past the jobs before m_wanted already
            if (m_stop || index >= m_jobs.size())
                break;
            m_next = index + 1;
        }
        Result result = prepare(index, sources);
        {
            const std::lock_guard lock(m_mutex);
            // Once the run is past it, or copies are stopped, an unnamed copy only takes room:
            // closed, it is gone.
            if (result.copyFd >= 0 && (index < m_wanted || m_copiesStopped)) {
                ::close(result.copyFd);
                result.copyFd = -1;
            }
            if (index >= m_wanted)
                m_ready.emplace(index, std::move(result));
        }
        m_changed.notify_all();
    }
    {
        const std::lock_guard lock(m_mutex);
        --m_working;
    }
    m_changed.notify_all();
}

CopyAhead::Result CopyAhead::prepare(size_t index, DeviceSources& sources)
{
    Result result;
    const Job& job = m_jobs[index];
    if (job.size > kMaxBytes)
        return result;
    auto source = std::make_unique<SourceFile>();
    if (sources.open(*source, job.path) || source->size() > kMaxBytes)
        return result;  // the run opens it again and meets the error itself
    bool copy = false;
    {
        const std::lock_guard lock(m_mutex);
        copy = m_copiesWanted && !m_copiesStopped;
        m_copying += copy ? 1 : 0;
    }
    if (copy) {
        result.copyFd = copyAhead(*source);
        {
            const std::lock_guard lock(m_mutex);
            --m_copying;
        }
        m_changed.notify_all();
        if (result.copyFd >= 0)
            return result;  // the run needs the copy only: the file is closed here
        // Whatever failed, the run copies it again itself and meets the failure there, in its
        // order.
        if (::lseek(source->fd(), 0, SEEK_SET) != 0)
            return result;
    }
    result.source = std::move(source);
    return result;
}

int CopyAhead::copyAhead(SourceFile& source)
{
    ScratchFile scratch(m_registry);
    if (!scratch.createUnnamed(m_destRoot, m_destRootFd)) {
        const std::lock_guard lock(m_mutex);
        m_copiesStopped = true;  // no unnamed files there: the run makes named ones itself
        return -1;
    }
    const CopyError error = copyWhole(source, scratch.fd(), m_destRoot);
    if (!error && !finishCopy(source, scratch.fd(), {}))
        return scratch.release();
    // A destination that failed (full, say) gets no more copies made ahead of the run, which
    // would take room that the run's own copies are due.
    if (error && error.side == CopySide::Destination) {
        const std::lock_guard lock(m_mutex);
        m_copiesStopped = true;
    }
    return -1;  // the scratch file goes here, before the run is told
}

}  // namespace quillet
