#include "ZorlinCore/Serialization/NotifyClient.h"

#include "Tests/Support/Log/LogCapture.h"

#include <gmock/gmock.h>

using namespace testing;
using namespace Zorlin;

namespace {

class Renamed : public BasicNotifier<String> { };
class RenamedAgain : public Renamed { };
class Moved : public BasicNotifier<String> { };

struct Notifier : Test {
    Renamed::Callback Record(String prefix)
    {
        return [this, prefix](String text) { Calls.Add(text.insert(0, prefix)); };
    }

    String NotifyAndGetLog()
    {
        const Testing::LogCapture log;
        Client.Notify<Renamed>("x");
        return String::Join(log.GetLines(), "\n");
    }

    std::shared_ptr<NotifyReceiver> Receiver = std::make_shared<NotifyReceiver>();
    NotifyClient Client{Receiver};
    List<String> Calls;
};

}

TEST_F(Notifier, CallsThoseOfTheClassInOrderWithTheirOwnCopies)
{
    auto* first = Receiver->CreateNotifier<Renamed>();
    Receiver->CreateNotifier<Moved>()->AddCallback(Record("moved"));
    Receiver->CreateNotifier<RenamedAgain>()->AddCallback(Record("3"));
    first->AddCallback(Record("1"));
    first->AddCallback(Record("2"));

    EXPECT_EQ(NotifyAndGetLog(), "");
    EXPECT_THAT(Calls, ElementsAre("1x", "2x", "3x"));
}

TEST_F(Notifier, OnlyLogsWhatCannotBeDelivered)
{
    EXPECT_THAT(NotifyAndGetLog(), ContainsRegex("notifier not found: .*Renamed: Notify"));

    auto* notifier = Receiver->CreateNotifier<Renamed>();
    notifier->AddCallback([isFirst = true](const String&) mutable {
        if (std::exchange(isFirst, false))
            throw std::logic_error("refused");
    });
    notifier->AddCallback(Record(""));
    EXPECT_THAT(NotifyAndGetLog(), HasSubstr("refused:Notify"));
    EXPECT_THAT(Calls, IsEmpty());
    NotifyAndGetLog();
    EXPECT_THAT(Calls, SizeIs(1));

    Client.SetNotifyReceiver(nullptr);
    EXPECT_THAT(NotifyAndGetLog(), HasSubstr("NotifyReceiver is empty. please set NotifyReceiver:Notify"));
}

TEST_F(Notifier, IsSilentOnceDisconnected)
{
    Receiver->CreateNotifier<Renamed>()->AddCallback([&](const String&) { Receiver->Disconnect(); });
    Receiver->CreateNotifier<Renamed>()->AddCallback(Record(""));

    EXPECT_EQ(NotifyAndGetLog() + NotifyAndGetLog(), "");
    EXPECT_THAT(Calls, IsEmpty());
}
