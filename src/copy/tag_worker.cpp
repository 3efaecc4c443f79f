// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/tag_worker.h"

#include <system_error>
#include <utility>

namespace quillet {

// Runs jobs one at a time on a single thread, created by the first start() and joined by the
// destructor. A non-empty m_job means busy: start() fills it, serve() empties it after the run,
// and both waits watch for that. A job still pending at destruction is run before the thread ends.
TagWorker::~TagWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

bool TagWorker::start(std::function<void()> job)
{
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { serve(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        m_job = std::move(job);
    }
    m_wake.notify_one();
    return true;
}

bool TagWorker::waitFor(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, limit, [this] { return !m_job; });
}

void TagWorker::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [this] { return !m_job; });
}

void TagWorker::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_job; });
        if (!m_job)
            return;  // told to end, and idle
        // Copied, not moved out: m_job must stay non-empty while the job runs unlocked, or a wait
        // would take the worker for idle.
        const std::function<void()> job = m_job;
        lock.unlock();
        job();
        lock.lock();
        m_job = nullptr;
        m_ended.notify_all();
    }
}

}  // namespace quillet
