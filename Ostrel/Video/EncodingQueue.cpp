/*
 * Hands jobs from the callers to one worker thread through m_jobs, with m_mutex guarding the
 * shared state and m_changed announcing changes to it. Push waits for room and WaitUntilDone for
 * an empty queue, while run takes the jobs and stores the failure that ends its loop.
 */
#include "Ostrel/Video/EncodingQueue.h"

namespace Ostrel {

EncodingQueue::EncodingQueue(size_t capacity)
    : m_capacity(capacity)
    , m_thread([this] { run(); })
{
}

EncodingQueue::~EncodingQueue()
{
    // The lock is released before the members go. m_thread is declared last, so it is joined while
    // the mutex and the queue still exist.
    const std::scoped_lock lock(m_mutex);
    m_isClosing = true;
    m_changed.notify_all();
}

void EncodingQueue::Push(std::function<void()> job)
{
    std::unique_lock lock(m_mutex);
    waitUntilFewerThan(m_capacity, lock);
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
}

void EncodingQueue::WaitUntilDone()
{
    std::unique_lock lock(m_mutex);
    waitUntilFewerThan(1, lock);
}

void EncodingQueue::waitUntilFewerThan(size_t count, std::unique_lock<std::mutex>& lock)
{
    m_changed.wait(lock, [&] { return m_failure || m_jobs.size() < count; });
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void EncodingQueue::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_failure) {
        m_changed.wait(lock, [this] { return m_isClosing || !m_jobs.empty(); });
        if (m_isClosing)
            return;
        const auto job = std::move(m_jobs.front());
        // Callers can push while the job runs, but it still counts: with a capacity of 2, one
        // running and one waiting job make Push wait.
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_failure = std::move(failure);
        m_jobs.pop_front();
        m_changed.notify_all();
    }
}

}
