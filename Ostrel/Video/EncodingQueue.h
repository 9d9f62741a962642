#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace Ostrel {

/// Runs jobs in order on a thread of its own, so that a slow moment of the encoder or the disk costs no frames.
/// The first job that throws ends the work, and its exception comes out of every later call.
class EncodingQueue {
public:
    explicit EncodingQueue(size_t capacity);
    /// Drops the jobs that have not begun.
    ~EncodingQueue();

    /// Waits while the queue is full.
    void Push(std::function<void()> job);
    void WaitUntilDone();

private:
    void run();
    void waitUntilFewerThan(size_t count, std::unique_lock<std::mutex>& lock);

    const size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    /// The running job stays at the front until it is done.
    std::deque<std::function<void()>> m_jobs;
    std::exception_ptr m_failure;
    bool m_isClosing = false;
    std::jthread m_thread;
};

}
