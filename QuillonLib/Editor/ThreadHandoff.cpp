/*
 * Lets a worker run code on the GUI thread and wait for its result, while a cancellation can still
 * release the worker as long as that code has not begun.
 */
#include "QuillonLib/Editor/ThreadHandoff.h"

#include "QuillonLib/Editor/EditorExceptions.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <atomic>
#include <future>

namespace Quillon {

using namespace Zorlin;

void ThrowIfPreparationCanceled(const ProgressInfo& progress)
{
    if (progress.IsCanceled())
        ZORLIN_THROW(UnknownException(QM_ERR_Editor_PreparationCanceled));
}

void CallOnGuiThread(const ProgressInfo& progress, const std::function<void()>& work)
{
    if (GuiThread::IsCurrent())
        return work();

    // Whichever thread sets the flag first decides whether the work runs or is given up.
    const auto isClaimed = std::make_shared<std::atomic_flag>();
    // Holding `work` by reference is enough: the wait below ends only once the task has run or
    // once the caller has claimed the flag, after which the posted lambda no longer touches it.
    auto task = std::make_shared<std::packaged_task<void()>>(std::cref(work));
    std::future<void> result = task->get_future();
    GuiThread::Post([isClaimed, task = std::move(task)] {
        if (!isClaimed->test_and_set())
            (*task)();
    });

    constexpr std::chrono::milliseconds pollPeriod(10);
    while (result.wait_for(pollPeriod) != std::future_status::ready) {
        // The order of the tests matters: trying the flag first would claim it on the first poll,
        // and the work would never run.
        if (progress.IsCanceled() && !isClaimed->test_and_set())
            ThrowIfPreparationCanceled(progress);
    }
    result.get();
}

}
