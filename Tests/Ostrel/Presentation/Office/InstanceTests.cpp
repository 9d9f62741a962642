#include "Ostrel/Presentation/Office/Instance.h"
#include "Tests/Ostrel/Presentation/Office/OfficeTest.h"
#include "Tests/Support/Log/LogCapture.h"
#include "ZorlinCore/Threads/Process.h"

#include <algorithm>
#include <com/sun/star/frame/Desktop.hpp>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Ostrel::Office::Instance;
using Clock = std::chrono::steady_clock;

Zorlin::Path findProgramFolder()
{
    return Zorlin::FileSystem::GetCanonicalPath(Zorlin::Process::FindProgram("soffice")).GetParent();
}

using Watchdog = Testing::OfficeTest;

// Every wait runs out, as a call does that LibreOffice is slow to answer.
TEST_F(Watchdog, WaitsFourLimitsForAWorkingProgramAndGivesUpAnIdleOneSooner)
{
    constexpr auto Limit = 200ms;
    Instance office(findProgramFolder());
    int waits = 0;
    // Each call is answered by LibreOffice, which uses the processor for it.
    const auto keepBusy = [&](std::chrono::milliseconds limit) {
        ++waits;
        const auto desktop = css::frame::Desktop::create(office.GetContext());
        for (const auto end = Clock::now() + limit; Clock::now() < end;)
            desktop->getFrames();
        return false;
    };
    {
        const Testing::LogCapture log;
        EXPECT_FALSE(office.WaitWhileWorking(Limit, keepBusy));
        EXPECT_EQ(waits, 4);
        // The last limit is given up on, not extended.
        EXPECT_EQ(std::ranges::count_if(log.GetLines(),
                      [](const std::string& line) { return line.find("is given 200 ms more") != std::string::npos; }),
            3);
    }

    // A timer of its own may wake it now and then, but not in every limit.
    waits = 0;
    EXPECT_FALSE(office.WaitWhileWorking(Limit, [&](std::chrono::milliseconds limit) {
        ++waits;
        std::this_thread::sleep_for(limit);
        return false;
    }));
    EXPECT_LT(waits, 4);

    waits = 0;
    EXPECT_TRUE(
        office.WaitWhileWorking(Limit, [&](std::chrono::milliseconds limit) { return keepBusy(limit) || waits == 2; }));
    EXPECT_EQ(waits, 2);
}

}
