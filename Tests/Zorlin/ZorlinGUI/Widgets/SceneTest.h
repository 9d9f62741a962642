#pragma once

#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Gui/Box.h"
#include "Tests/Support/Gui/GuiTest.h"
#include "Tests/Support/Log/LogCapture.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <future>

namespace Testing {

using namespace Zorlin;
using namespace Zorlin::GUI;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

inline constexpr Color Red{1, 0, 0};
inline constexpr Color Green{0, 1, 0};
inline constexpr Color Blue{0, 0, 1};

// A white root, which Open puts in a window, with a green panel that holds two red boxes; and a log of events.
class SceneTest : public GuiTest {
protected:
    void Open() { window = ShowInWindow(root, {400, 300}); }

    template <typename... Args>
    void Record(Event<Args...>& event, std::string entry)
    {
        event += [this, entry](Args...) { events.push_back(entry); };
    }

    // Records the position too.
    template <typename Arg>
    void RecordAt(Event<Arg>& event, std::string entry)
    {
        event += [this, entry](Arg arg) { events.push_back(String::Format("{} {},{}", entry, arg.x, arg.y)); };
    }

    // For work that waits on this thread's message loop.
    static auto RunBesideLoop(auto work)
    {
        auto result = std::async(std::launch::async, work);
        EXPECT_TRUE(PumpUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return result.get();
    }

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    Ptr<Box> root = MakePtr<Box>();
    Ptr<Box> panel = root->AddNewChild<Box>("Panel", RectF{20, 30, 300, 120}, Green);
    Ptr<Box> first = panel->AddNewChild<Box>("First", RectF{10, 10, 80, 40}, Red);
    Ptr<Box> second = panel->AddNewChild<Box>("Second", RectF{110, 10, 80, 40}, Red);
    Ptr<GUI::Window> window;
};

}
