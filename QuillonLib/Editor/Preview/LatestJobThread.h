#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Quillon {

/// A thread for work of which only the newest matters: a job that has not begun is replaced by the next one.
/// What a job throws is logged. The destructor waits for the running job, after asking it to stop through its token.
class LatestJobThread {
public:
    using Job = std::function<void(std::stop_token)>;

    void Submit(Job job);

private:
    void run(std::stop_token stop);
    Job waitForJob(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_submitted;
    Job m_job;
    std::jthread m_thread{std::bind_front(&LatestJobThread::run, this)};
};

}
