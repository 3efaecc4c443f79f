// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace quillet {

/// A thread of its own for the tag step, kept by its owner (the copy run) from one tagging to
/// the next: a run that tags thousands of small files then starts one thread, not one a file
/// (starting one costs as much as tagging a small file). Its owner hands it one job at a time and
/// waits for it to end before the next; the thread is started with the first job and ends with
/// the worker.
class TagWorker {
  public:
    TagWorker() = default;
    ~TagWorker();
    TagWorker(const TagWorker&) = delete;
    TagWorker& operator=(const TagWorker&) = delete;

    /// Runs `job` on the worker's thread; false (and nothing run) when no thread can be had. The
    /// worker must be idle (the last job has ended).
    bool start(std::function<void()> job);
    /// Waits at most `limit` for the job to end; true when it has.
    bool waitFor(std::chrono::milliseconds limit);
    /// Waits for the job to end, however long it takes.
    void waitUntilIdle();

  private:
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_wake;   // a job or the end was given
    std::condition_variable m_ended;  // the job ended
    std::function<void()> m_job;      // guarded by m_mutex; empty when idle
    bool m_quit = false;              // guarded by m_mutex
    std::thread m_thread;
};

}  // namespace quillet
