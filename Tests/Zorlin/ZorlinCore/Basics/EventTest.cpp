/*
 * Checks that handlers may change or destroy their event while it fires.
 */
#include "ZorlinCore/Event.h"

#include <gmock/gmock.h>

using namespace Zorlin;
using namespace testing;

TEST(Event, ChangesMadeWhileFiringAreSafe)
{
    Event<std::string&> event;
    EventSubscription subscription;
    event += [&](std::string& trace) {
        trace += 'a';
        subscription.Reset();
        event += [](std::string& later) { later += 'n'; };
    };
    subscription = event.Subscribe([](std::string& trace) { trace += 'x'; });
    event += [](std::string& trace) { trace += 'b'; };

    std::string trace;
    event(trace);
    // The first firing gives "ab", as x is removed before its turn and the new handler waits; this
    // one gives "abn".
    event(trace);
    EXPECT_EQ(trace, "ababn");
}

TEST(Event, AHandlerMayDestroyTheEvent)
{
    auto event = std::make_unique<Event<>>();
    int calls = 0;
    const auto outliving = event->Subscribe([&] { event.reset(); });
    *event += [&] { ++calls; };
    (*event)();
    // The second handler still ran, though the first had destroyed the event.
    EXPECT_EQ(calls, 1);
}
