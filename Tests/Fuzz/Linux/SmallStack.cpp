/*
 * Runs the work on a thread whose stack has the given size and waits for its end. An exception is
 * carried back and thrown again in the caller, as if the work had been called directly.
 */
#include "Tests/Fuzz/SmallStack.h"

#include "Tests/Fuzz/Fuzzer.h"

#include <exception>
#include <pthread.h>

namespace Fuzzing {

namespace {

struct Work {
    const std::function<void()>& body;
    std::exception_ptr failure;
};

void* runWork(void* argument)
{
    auto& work = *static_cast<Work*>(argument);
    try {
        work.body();
    } catch (...) {
        // An exception that left the thread's start function would terminate the process.
        work.failure = std::current_exception();
    }
    return nullptr;
}

}

void RunOnSmallStack(std::size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    const bool isSized = pthread_attr_setstacksize(&attributes, bytes) == 0;
    // Lives on the caller's stack, which is sound because the join comes before any return.
    Work running{work, nullptr};
    pthread_t thread;
    const bool isStarted = isSized && pthread_create(&thread, &attributes, runWork, &running) == 0;
    pthread_attr_destroy(&attributes);
    if (!isStarted)
        Fail("no thread with a small stack");
    pthread_join(thread, nullptr);
    if (running.failure)
        std::rethrow_exception(running.failure);
}

}
