#include "copy/copy_ahead.h"

#include "copy/device_sources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr size_t kWindow = 32;  // results held at most: each holds two descriptors

}  // namespace

CopyAhead::CopyAhead(const QString& deviceRoot, const QString& realDeviceRoot, const QString& destRoot,
                     int destRootFd, ScratchRegistry* registry, std::vector<Job> jobs)
    : m_destRoot(destRoot), m_destRootFd(destRootFd), m_registry(registry), m_jobs(std::move(jobs))
{
    struct stat info {};
    if (m_destRootFd < 0 || ::fstat(m_destRootFd, &info) != 0)
        m_copiesStopped = true;
    m_device = info.st_dev;
    m_thread = std::thread([this, deviceRoot, realDeviceRoot] { work(deviceRoot, realDeviceRoot); });
}

CopyAhead::~CopyAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
    for (const Result& result : m_ready)
        if (result.copyFd >= 0)
            ::close(result.copyFd);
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
    if (index >= m_wanted) {
        m_wanted = index;
        m_changed.notify_all();
    }
    for (;;) {
        while (!m_ready.empty() && m_ready.front().index < index) {
            if (m_ready.front().copyFd >= 0)
                ::close(m_ready.front().copyFd);
            m_ready.pop_front();
            m_changed.notify_all();
        }
        if (!m_ready.empty()) {
            Result result = std::move(m_ready.front());
            if (result.index != index)
                return false;  // given up before it was reached
            m_ready.pop_front();
            m_changed.notify_all();
            lock.unlock();
            // The walk may have met another track than was planned (the tree changed meanwhile).
            if (!result.source || m_jobs[index].path != path) {
                if (result.copyFd >= 0)
                    ::close(result.copyFd);
                return false;
            }
            source.takeFrom(*result.source);
            copyFd = result.copyFd;
            return true;
        }
        if (m_done || index >= m_jobs.size())
            return false;
        m_changed.wait(lock);
    }
}

void CopyAhead::work(QString deviceRoot, QString realDeviceRoot)
{
    DeviceSources sources(deviceRoot, realDeviceRoot);
    for (size_t index = 0; index < m_jobs.size(); ++index) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || m_ready.size() < kWindow; });
            if (m_stop)
                break;
            if (index < m_wanted)
                index = m_wanted;  // the run is past those already
            if (index >= m_jobs.size())
                break;
        }
        Result result = prepare(index, sources);
        {
            const std::lock_guard lock(m_mutex);
            m_ready.push_back(std::move(result));
        }
        m_changed.notify_all();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
}

CopyAhead::Result CopyAhead::prepare(size_t index, DeviceSources& sources)
{
    Result result;
    result.index = index;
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
    }
    if (copy) {
        ScratchFile scratch(m_registry);
        if (!scratch.createUnnamed(m_destRoot, m_destRootFd)) {
            const std::lock_guard lock(m_mutex);
            m_copiesStopped = true;  // no unnamed files there: the run makes named ones itself
        } else {
            ByteMover mover(source->fd(), scratch.fd());
            qint64 copied = 0;
            const Error error = mover.copy(source->size(), copied);
            if (!error && !source->checkWhole(copied) && !finishCopy(*source, scratch.fd(), {})) {
                result.copyFd = scratch.release();
            } else {
                // Whatever failed, the run copies it again itself and meets the failure there, in
                // its order; a destination that failed (full, say) gets no more copies made ahead
                // of the run, which would take room that the run's own copies are due.
                if (error && mover.failedSide() == CopySide::Destination) {
                    const std::lock_guard lock(m_mutex);
                    m_copiesStopped = true;
                }
                if (::lseek(source->fd(), 0, SEEK_SET) != 0)
                    return result;
            }
        }
    }
    result.source = std::move(source);
    return result;
}

}  // namespace quillet
