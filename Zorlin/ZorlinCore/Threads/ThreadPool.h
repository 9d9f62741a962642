#pragma once

#include "ZorlinCore/Threads/AsyncTask.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Zorlin {

/// Workers that start short jobs in the order in which they were queued. An exception that escapes a job is logged.
class ThreadPool {
public:
    explicit ThreadPool(unsigned workerCount);
    ~ThreadPool();

    std::shared_ptr<AsyncTask> Enqueue(AsyncTask::Body body);

    /// Lets the workers finish every queued task, and waits for them. A task queued after that never runs.
    void Stop();

    /// Creates the global pool, with one worker for each processor, unless it exists.
    static void StartGlobal();

    /// These throw InvalidOperationException without a global pool.
    static void StopGlobal();
    static std::shared_ptr<AsyncTask> Spawn(AsyncTask::Body body);
    static std::shared_ptr<AsyncTask> Spawn(std::function<void()> body);

private:
    /// The loop of each worker.
    void spawn();
    std::shared_ptr<AsyncTask> takeTask();

    std::vector<std::thread> m_workers;
    std::deque<std::shared_ptr<AsyncTask>> m_queue;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_isStopping = false;
};

}
