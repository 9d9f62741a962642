#include "ZorlinCore/Threads/ThreadPool.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Threads/SignalStack.h"
#include "ZorlinCore/Threads/Thread.h"

namespace Zorlin {

namespace {

/// Holds the global pool. The pool stays reachable while it stops, because its last tasks may spawn others.
class GlobalPool {
public:
    ~GlobalPool()
    {
        if (const auto pool = Find())
            pool->Stop();
    }

    void Start()
    {
        const std::lock_guard lock(m_mutex);
        if (!m_pool)
            m_pool = std::make_shared<ThreadPool>(std::max(1U, std::thread::hardware_concurrency()));
    }

    void Stop()
    {
        const auto pool = Get();
        pool->Stop();
        const std::lock_guard lock(m_mutex);
        m_pool.reset();
    }

    std::shared_ptr<ThreadPool> Find()
    {
        const std::lock_guard lock(m_mutex);
        return m_pool;
    }

    std::shared_ptr<ThreadPool> Get()
    {
        auto pool = Find();
        if (!pool)
            throw InvalidOperationException("a global thread pool is not started.");
        return pool;
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<ThreadPool> m_pool;
};

GlobalPool& globalPool()
{
    static GlobalPool pool;
    return pool;
}

}

ThreadPool::ThreadPool(unsigned workerCount)
{
    try {
        while (m_workers.size() < workerCount)
            m_workers.emplace_back(&ThreadPool::spawn, this);
    } catch (...) {
        Stop();
        throw;
    }
}

ThreadPool::~ThreadPool()
{
    Stop();
}

std::shared_ptr<AsyncTask> ThreadPool::Enqueue(AsyncTask::Body body)
{
    auto task = std::make_shared<AsyncTask>(std::move(body));
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(task);
    }
    m_wakeUp.notify_one();
    return task;
}

void ThreadPool::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_isStopping = true;
    }
    m_wakeUp.notify_all();
    for (std::thread& worker : m_workers) {
        if (worker.joinable())
            worker.join();
    }
}

void ThreadPool::spawn()
{
    const SignalStack signalStack;
    while (const auto task = takeTask()) {
        try {
            // The body is released before the task counts as done: its captures may hold the task itself.
            if (const auto body = std::exchange(task->m_body, nullptr))
                body(task);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        } catch (...) {
            Logger::Error(
                String::Format("Unknown Exception in thread pool task: thread id {}", Thread::GetCurrentId()));
        }
        task->m_done.Set();
    }
}

std::shared_ptr<AsyncTask> ThreadPool::takeTask()
{
    std::unique_lock lock(m_mutex);
    m_wakeUp.wait(lock, [this] { return m_isStopping || !m_queue.empty(); });
    if (m_queue.empty())
        return nullptr;

    auto task = std::move(m_queue.front());
    m_queue.pop_front();
    return task;
}

void ThreadPool::StartGlobal()
{
    globalPool().Start();
}

void ThreadPool::StopGlobal()
{
    globalPool().Stop();
}

std::shared_ptr<AsyncTask> ThreadPool::Spawn(AsyncTask::Body body)
{
    return globalPool().Get()->Enqueue(std::move(body));
}

std::shared_ptr<AsyncTask> ThreadPool::Spawn(std::function<void()> body)
{
    return Spawn([body = std::move(body)](const std::shared_ptr<AsyncTask>&) { body(); });
}

}
