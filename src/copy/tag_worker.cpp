#include "copy/tag_worker.h"

#include <system_error>
#include <utility>
#include <vector>

namespace quillet {
namespace {

// The idle workers of the process. They hold no state of any run, only a sleeping thread, and
// the last of them ends with the program.
std::mutex g_idleMutex;
std::vector<std::unique_ptr<TagWorker>>& idleWorkers()
{
    static std::vector<std::unique_ptr<TagWorker>> idle;
    return idle;
}

// Enough for the window's thread and a test or two beside it; more are ended when given back.
constexpr size_t kMostIdle = 4;

}  // namespace

std::unique_ptr<TagWorker> TagWorker::lend()
{
    {
        const std::lock_guard lock(g_idleMutex);
        auto& idle = idleWorkers();
        if (!idle.empty()) {
            std::unique_ptr<TagWorker> worker = std::move(idle.back());
            idle.pop_back();
            return worker;
        }
    }
    std::unique_ptr<TagWorker> worker(new TagWorker);
    try {
        worker->m_thread = std::thread([w = worker.get()] { w->serve(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return worker;
}

void TagWorker::giveBack(std::unique_ptr<TagWorker> worker)
{
    if (!worker)
        return;
    const std::lock_guard lock(g_idleMutex);
    auto& idle = idleWorkers();
    if (idle.size() < kMostIdle)
        idle.push_back(std::move(worker));
    // else it is ended here, its job being over
}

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

void TagWorker::start(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_job = std::move(job);
    }
    m_wake.notify_one();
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
        const std::function<void()> job = m_job;
        lock.unlock();
        job();
        lock.lock();
        m_job = nullptr;
        m_ended.notify_all();
    }
}

}  // namespace quillet
