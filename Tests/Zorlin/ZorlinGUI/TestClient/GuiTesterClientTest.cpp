/*
 * Tests the tester client from two sides: Protocol plays the server for a client in this process,
 * and DrivenProgram sends input to a separate program. A request is JSON closed by a zero byte.
 * Requests that touch widgets are carried out on this thread's message loop, so Ask receives on
 * another thread while the loop runs here. Receive is called directly only where no widget is
 * involved or where the call is meant to time out.
 */
#include "ZorlinGUI/TestClient/GuiTesterClient.h"

#include "Tests/Support/Basics/Wait.h"
#include "Tests/Zorlin/ZorlinGUI/TestClient/ProbeTest.h"
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"

namespace Testing {
namespace {

using Property::Value;
using DrivenProgram = ProbeTest;

class Protocol : public SceneTest {
protected:
    Protocol()
    {
        Open();
        // The server must have accepted the client before a request can be sent. The ASSERT macros
        // contain a return that a constructor does not allow, hence EXPECT_TRUE.
        client->Connect("localhost", server.GetPort());
        EXPECT_TRUE(server.Accept());
    }

    // The zero byte ends the request; without it the client goes on collecting bytes.
    void Send(StringRef request) { server.SendBytes(request + String(1, '\0')); }

    String Ask(StringRef request)
    {
        Send(request);
        return RunBesideLoop([&] { return server.Receive(); }).value_or("no reply");
    }

    // Members are destroyed from last to first, so the client goes while its server and the log
    // capture still exist.
    LogCapture log;
    ProtocolServer server;
    std::unique_ptr<GuiTester::GuiTesterClient> client = std::make_unique<GuiTester::GuiTesterClient>();
};

TEST_F(Protocol, RefusesWhatItCannotDo)
{
    root->AddNewChild<Widget>("Second");
    // Replies are compared as text, so the order of their keys counts too. A request that is
    // malformed or lacks a field gets no r. A failed gap, exe or wid call has ok false and r null,
    // whereas tsc and close answer with ok true, a value in r and the explanation in msg.
    const std::pair<StringRef, StringRef> cases[]{
        {R"({})", R"({"msg":"com is not found","ok":false})"},
        {R"(not json)", R"({"msg":"value is not ObjectType","ok":false})"},
        {R"({"com":1})", R"({"msg":"value is not string","ok":false})"},
        {R"({"com":"fly"})", R"({"msg":"unknown command: fly","ok":false})"},
        {R"({"com":"gap"})", R"({"msg":"target is not found","ok":false})"},
        {R"({"com":"gap","target":"x"})", R"({"msg":"GetAppParam is not implemented","ok":false,"r":null})"},
        {R"({"com":"exe"})", R"({"msg":"args is not found","ok":false})"},
        {R"({"com":"exe","args":0})", R"({"msg":"Execute is not implemented","ok":false,"r":null})"},
        {R"({"com":"wid"})", R"({"msg":"path is not found","ok":false})"},
        {R"({"com":"wid","path":""})", R"({"msg":"path is empty","ok":false})"},
        {R"({"com":"wid","path":"None"})", R"({"msg":"widgets are not found","ok":false,"r":null})"},
        {R"({"com":"wid","path":"Second"})", R"({"msg":"multiple widgets found","ok":false,"r":null})"},
        {R"({"com":"tsc"})", R"({"msg":"path is not found","ok":false})"},
        {R"({"com":"tcs","path":"First"})", R"({"msg":"pos is not found","ok":false})"},
        {R"({"com":"tsc","path":"None","pos":[1,2]})", R"({"msg":"widgets are not found","ok":true,"r":[0.0,0.0]})"},
        {R"({"com":"close"})", R"({"msg":"path is not found","ok":false})"},
        {R"({"com":"close","path":"Second"})", R"({"msg":"multiple widgets found","ok":true,"r":false})"},
        {R"({"com":"close","path":"First"})", R"({"msg":"First is not frame","ok":true,"r":true})"},
    };
    for (const auto& [request, reply] : cases)
        EXPECT_EQ(Ask(request), reply) << request;
}

TEST_F(Protocol, InspectsConvertsAndCloses)
{
    const Vector2 origin = panel->LocalToScreen({});
    panel->Focus();
    Value reply = Value::ParseJson(Ask(R"({"com":"wid","path":"/Window//Panel"})"));
    // The pointer differs from run to run, so it is checked for presence and taken out before the
    // comparison.
    EXPECT_TRUE(reply["r"].RemoveMember("NativePointer"));
    Value expected = Value::ParseJson(R"({"Name":"Panel","FullName":"/Window//Panel","Text":"","Position":[20.0,30.0],
        "Size":[300.0,120.0],"ScreenSize":[300.0,120.0],"IsHovered":false,"IsMainWidgetOfFrame":false,"IsVisible":true,
        "IsEnable":true,"IsFocused":true,"ChildFullNameList":["/Window//Panel/First","/Window//Panel/Second"]})");
    // Where the window lands is up to the desktop, so the screen position comes from the panel at
    // run time.
    expected["ScreenPosition"] = origin;
    expected["ScreenBounds"] = RectF{origin.x, origin.y, 300, 120};
    EXPECT_EQ(reply, Value::CreateObject({{"ok", true}, {"r", expected}}));

    reply = Value::ParseJson(Ask(R"({"com":"wid","path":"Window"})"))["r"];
    EXPECT_TRUE(reply["IsCreated"].ToBool());
    EXPECT_EQ(reply["ScreenBounds"].ToRectF(), window->GetBounds());

    // tcs turns a position in the widget into one on the screen and tsc turns it back, so [3,4]
    // has to survive the round trip.
    reply = Value::ParseJson(Ask(R"({"com":"tcs","path":"Panel","pos":[3,4]})"))["r"];
    EXPECT_EQ(reply.ToVector2(), (origin + Vector2{3, 4}));
    EXPECT_EQ(Ask(R"({"com":"tsc","path":"Panel","pos":)" + reply.ToJsonString() + "}"),
        R"({"msg":"","ok":true,"r":[3.0,4.0]})");

    EXPECT_EQ(Ask(R"({"com":"close","path":"Window"})"), R"({"msg":"","ok":true,"r":true})");
    EXPECT_TRUE(PumpUntil([&] { return !window->IsCreated(); }));
}

TEST_F(Protocol, ListsOnlyTheWidgetsThatCanBeReached)
{
    EXPECT_THAT(Ask(R"({"com":"lst"})"), HasSubstr("/Window//Panel/First"));
    panel->SetVisible(false);
    // Hiding the panel must drop its children from the list as well: /Panel also occurs in the
    // full names of First and Second.
    EXPECT_THAT(Ask(R"({"com":"lst"})"), Not(HasSubstr("/Panel")));
}

TEST_F(Protocol, SurvivesPiecesOverflowAndADriverThatLeaves)
{
    // This piece has no zero byte, so the client must keep it until Ask sends the rest with the
    // terminator.
    server.SendBytes(R"({"com":)" + String(10'000, ' '));
    EXPECT_THAT(Ask(R"("split"})"), HasSubstr("unknown command: split"));

    // 65,536 bytes without a terminator overflow the receive buffer. The client then drops the
    // connection, which Receive reports as nullopt, and connects anew.
    server.SendBytes(String(65'536, ' '));
    EXPECT_EQ(server.Receive(), std::nullopt);
    EXPECT_THAT(log.GetLines(), Contains(HasSubstr("receive buffer overflow")));
    ASSERT_TRUE(server.Accept());

    // The clock starts before the disconnect, so the measured time covers the whole pause that the
    // client makes before it connects again.
    const auto leftAt = std::chrono::steady_clock::now();
    server.Disconnect();
    ASSERT_TRUE(server.Accept());
    EXPECT_GE(std::chrono::steady_clock::now() - leftAt, std::chrono::milliseconds(90));
    EXPECT_THAT(Ask("{}"), HasSubstr("com is not found"));
}

TEST_F(Protocol, ACallThatTimedOutRunsLateOnlyWhileTheClientLives)
{
    Record(window->OnClosing, "closing");
    // Cancelling keeps the window open for the second round.
    window->OnClosing += [](ClosingEventArg& event) { event.cancel = true; };
    for (const bool clientEnds : {false, true}) {
        Send(R"({"com":"close","path":"Window"})");
        // Receive blocks this thread, so the message loop stands still and the close call cannot
        // run before the client gives up. Settle then lets the loop run: the late call raises
        // OnClosing in the first round but not in the second, where the client is gone, hence the
        // single entry.
        EXPECT_EQ(server.Receive(), R"({"msg":"time out gui calls","ok":false})");
        if (clientEnds)
            client.reset();
        Settle();
    }
    EXPECT_THAT(events, ElementsAre("closing"));
}

TEST_F(DrivenProgram, TakesClicksTextAndItsOwnCommands)
{
    probe.Click("Input");
    probe.Type("Hello, 世界");
    // The program handles its input in another process, so the text has to be waited for.
    probe.WaitForWidget("Input", [](const Value& input) { return input["Text"] == "Hello, 世界"; });
    EXPECT_EQ(probe.Request(Value::ParseJson(R"({"com":"gap","target":"Scale"})")),
        Value::ParseJson(R"({"ok":true,"r":1.0})"));
    probe.CloseFrame("/Probe");
    EXPECT_EQ(probe.WaitForExit(), 0);
}

// Starts its own driver because the one in ProbeTest is given no environment. 144 dpi is 1.5 times
// 96, so 300 by 60 on the screen is 200 by 40 unscaled. The folder is declared first and so
// outlives the program that reads the file in it.
TEST(DrivenProgramAt144Dpi, TakesItsScaleFromTheDesktopsResources)
{
    const TemporaryFolder folder;
    ProgramDriver probe({.arguments = {GetBuiltPath("GuiProbe")},
        .environment = {{"XENVIRONMENT", folder.Write("resources", "Xft.dpi: 144\n")}}});
    probe.Click("Input");
    const Value input = probe.WaitForWidget("Input", [](const Value& widget) { return widget["IsFocused"].ToBool(); });
    EXPECT_EQ(input["ScreenSize"].ToSizeF(), (SizeF{300, 60}));
}

}
}
