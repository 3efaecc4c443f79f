#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quillet {

/// A thread of its own for the tag step, kept from one tagging to the next: a run that tags
/// thousands of small files then starts a few threads, not one a file (starting one costs as
/// much as tagging a small file). Lent out by lend() to one caller at a time, who hands it one
/// job at a time and waits for it to end before giving it back.
class TagWorker {
public:
    ~TagWorker();
    TagWorker(const TagWorker&) = delete;
    TagWorker& operator=(const TagWorker&) = delete;

    /// An idle worker of the process, or a new one; null when no thread can be had.
    static std::unique_ptr<TagWorker> lend();
    /// Gives `worker` back for later taggings; its job has ended.
    static void giveBack(std::unique_ptr<TagWorker> worker);

    /// Runs `job` on the worker's thread. The worker must be idle (the last job has ended).
    void start(std::function<void()> job);
    /// Waits at most `limit` for the job to end; true when it has.
    bool waitFor(std::chrono::milliseconds limit);
    /// Waits for the job to end, however long it takes.
    void waitUntilIdle();

private:
    TagWorker() = default;
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_wake;   // a job or the end was given
    std::condition_variable m_ended;  // the job ended
    std::function<void()> m_job;      // guarded by m_mutex; empty when idle
    bool m_quit = false;              // guarded by m_mutex
    std::thread m_thread;
};

}  // namespace quillet
