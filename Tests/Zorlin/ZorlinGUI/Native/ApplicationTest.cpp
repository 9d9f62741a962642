/*
 * Exercises the GUI thread's call queue and its timers, with the loop run by hand, by Run or by
 * RunUntilQuit. Posted calls run in order on the GUI thread, and a posted Quit ends the loop after
 * what was queued before it.
 */
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"
#include "ZorlinCore/Threads/GuiThread.h"

#include <numeric>
#include <thread>

namespace Testing {
namespace {

using Loop = SceneTest;

TEST_F(Loop, CallsOfOtherThreadsRunInOrderOnTheGuiThread)
{
    Open();
    std::vector<int> sent(2000);
    std::iota(sent.begin(), sent.end(), 0);
    std::vector<int> received;
    const std::jthread worker([&] {
        // The number is copied because the call runs after the loop variable has moved on. Only
        // the GUI thread touches received, so it needs no lock; -1 would mark a call on the wrong
        // thread.
        for (const int number : sent)
            GuiThread::Post([&, number] { received.push_back(GuiThread::IsCurrent() ? number : -1); });
        GUIManager::PostAsyncCall(Application::Quit);
    });
    Application::Run();
    EXPECT_EQ(received, sent);
}

TEST_F(Loop, ADrainSurvivesExceptionsAndLeavesNewCallsToTheNext)
{
    const LogCapture log;
    Application::PostAsyncCall([] { throw std::runtime_error("standard"); });
    Application::PostAsyncCall([] { throw 1; });
    Application::PostAsyncCall([&] {
        events.push_back("outer");
        Application::PostAsyncCall([&] { events.push_back("inner"); });
    });
    Application::ProcessAsyncCalls();
    EXPECT_THAT(events, ElementsAre("outer"));
    EXPECT_THAT(log.GetLines(), ElementsAre(HasSubstr("callAsyncTasks"), "Unknown Exception in GUI Action"));

    // Discards the inner call still waiting, so settling does not run it.
    Application::Finalize();
    Settle();
    EXPECT_THAT(events, ElementsAre("outer"));
    GUIManager::DestroyInstance();
    EXPECT_FAILURE(GUIManager::PostAsyncCall([] {}), InvalidOperationException, "GUIManager Not initialized");
    GUIManager::CreateInstance({});
}

TEST_F(Loop, TimersOutliveTheirHandlesUntilStopped)
{
    // The temporary handle dies with this statement, yet the timer fires until its callback stops
    // it.
    UITimer(
        [&](UITimer& timer) {
            events.push_back(String::Format("tick {}", timer.GetFireCount()));
            if (timer.GetFireCount() == 2)
                timer.Stop();
        },
        1);
    UITimer([&](UITimer&) { events.push_back("stopped"); }, 1).Stop();
    ASSERT_TRUE(PumpUntil([&] { return events.size() == 2; }));
    UITimer::SetTimer([&](UITimer&) { events.push_back("once"); }, 1);
    UITimer::SetTimer([](UITimer&) { Application::Quit(); }, 50);
    Application::RunUntilQuit();
    EXPECT_THAT(events, ElementsAre("tick 1", "tick 2", "once"));
}

}
}
