#include "ZorlinGUI/TestClient/GuiTesterClient.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Threads/ManualResetEvent.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/TestClient/MessageSocket.h"

namespace Zorlin::GuiTester {

using GUI::GUIManager;
using Property::Value;

namespace {

constexpr std::uint64_t RetryPauseMs = 100;
constexpr int MaxWaitsForManager = 1000;
constexpr std::chrono::milliseconds CallTimeout(1000);

// The first widget at the path, or null. Unless there is exactly one, `error` says what is wrong.
Ptr<GUI::Widget> findWidget(StringRef path, String& error)
{
    const auto widgets = GUI::FindWidgetsByPath(path);
    if (widgets.IsEmpty()) {
        error = "widgets are not found";
        return nullptr;
    }
    if (widgets.Count() > 1)
        error = "multiple widgets found";
    return widgets.front();
}

void listWidgets(const GUI::Widget& widget, const RectF& visibleArea, Property::ValueArray& list)
{
    const Vector2 origin = widget.LocalToScreen({});
    const Vector2 extent = widget.LocalToScreen({widget.GetWidth(), widget.GetHeight()}) - origin;
    const RectF bounds = RectF::Intersect({origin.x, origin.y, extent.x, extent.y}, visibleArea);
    if (!widget.IsVisible() || !widget.IsEnable() || bounds.width < 1 || bounds.height < 1)
        return;
    list.push_back(Value::CreateObject({{"FullName", widget.GetFullName()}, {"ScreenBounds", bounds}}));
    for (const auto& child : widget.GetChildren())
        listWidgets(*child, bounds, list);
}

void listFrames(const List<Ptr<GUI::Frame>>& frames, Property::ValueArray& list)
{
    for (const auto& frame : frames) {
        if (!frame->IsCreated() || !frame->IsVisible())
            continue;
        for (const auto& child : frame->GetChildren())
            listWidgets(*child, frame->GetBounds(), list);
        listFrames(frame->GetChildFrames(), list);
    }
}

Value listReachableWidgets(String&)
{
    const GUIManager& manager = GUIManager::GetInstance();
    const auto& modals = manager.GetModalStack();
    Property::ValueArray list;
    listFrames(modals.IsEmpty() ? manager.GetFrames() : List<Ptr<GUI::Frame>>{modals.back().frame}, list);
    return list;
}

const Value& requireMember(const Value& request, StringRef key)
{
    if (!request.HasMember(key))
        throw InvalidArgumentException(String::Format("{} is not found", key));
    return request[key];
}

// The reply of a hook that decides "ok" and may fill in a result.
Value replyWithOutcome(const std::function<bool(Value&, String&)>& hook)
{
    Value result = nullptr;
    String error;
    const bool ok = hook(result, error);
    Value reply = Value::CreateObject({{"ok", ok}, {"r", result}});
    if (!error.IsEmpty())
        reply["msg"] = error;
    return reply;
}

// The reply of a hook whose answer is the result.
Value replyWithAnswer(const std::function<Value(String&)>& hook)
{
    String error;
    const Value result = hook(error);
    return Value::CreateObject({{"ok", true}, {"r", result}, {"msg", error}});
}

}

GuiTesterClient::GuiTesterClient()
{
    ++instanceCount;
}

GuiTesterClient::~GuiTesterClient()
{
    --instanceCount;
}

void GuiTesterClient::Connect(const String& host, int port)
{
    m_thread = std::make_unique<Thread>([this, host, port](const Thread* thread) {
        for (int waits = 0; waits < MaxWaitsForManager && !GUIManager::HasInstance(); ++waits) {
            if (thread->WaitForStop(RetryPauseMs))
                return;
        }
        do {
            try {
                run(host, port, *thread);
            } catch (const std::exception& exception) {
                ZORLIN_LOG_EXCEPTION(exception);
            }
        } while (!thread->WaitForStop(RetryPauseMs));
    });
}

void GuiTesterClient::run(const String& host, int port, const Thread& thread)
{
    MessageSocket socket(host, port);
    while (!thread.IsStopRequested()) {
        if (const auto text = socket.Receive()) {
            Property::ParseResult ignored;
            socket.Send(rpc(Value::ParseJson(*text, ignored)));
        }
    }
}

String GuiTesterClient::rpc(const Value& request)
{
    try {
        return callInGuiThread(prepare(request), CallTimeout).ToJsonString();
    } catch (const std::exception& exception) {
        return Value::CreateObject({{"ok", false}, {"msg", exception.what()}}).ToJsonString();
    }
}

GuiTesterClient::Call GuiTesterClient::prepare(const Value& request)
{
    const String command = requireMember(request, "com").AsString();
    if (command == "gap") {
        const String target = requireMember(request, "target").AsString();
        return std::bind_front(replyWithOutcome,
            [this, target](Value& result, String& error) { return GetAppParam(target, result, error); });
    }
    if (command == "exe") {
        const Value arguments = requireMember(request, "args");
        return std::bind_front(replyWithOutcome,
            [this, arguments](Value& result, String& error) { return Execute(arguments, result, error); });
    }
    if (command == "wid") {
        const String path = requireMember(request, "path").AsString();
        if (path.IsEmpty())
            throw InvalidArgumentException("path is empty");
        return std::bind_front(replyWithOutcome,
            [this, path](Value& result, String& error) { return GetWidgetInfo(path, result, error); });
    }
    if (command == "lst")
        return std::bind_front(replyWithAnswer, listReachableWidgets);
    if (command == "tsc" || command == "tcs") {
        const String path = requireMember(request, "path").AsString();
        const Vector2 point = requireMember(request, "pos").ToVector2();
        const auto convert = command == "tsc" ? &GuiTesterClient::ScreenToClient : &GuiTesterClient::ClientToScreen;
        return std::bind_front(
            replyWithAnswer, [=, this](String& error) { return (this->*convert)(path, point, error); });
    }
    if (command == "close") {
        const String path = requireMember(request, "path").AsString();
        return std::bind_front(replyWithAnswer, [this, path](String& error) { return CloseFrame(path, error); });
    }
    throw InvalidArgumentException(String::Format("unknown command: {}", command));
}

Value GuiTesterClient::callInGuiThread(Call call, std::chrono::milliseconds timeout) const
{
    // Shared, because a call that has timed out still runs later.
    struct Outcome {
        Value reply;
        ManualResetEvent done;
    };
    const auto outcome = std::make_shared<Outcome>();
    GUIManager::PostAsyncCall([outcome, call = std::move(call), client = std::weak_ptr(m_lifetime)] {
        if (client.expired())
            return;
        outcome->reply = call();
        outcome->done.Set();
    });
    if (!outcome->done.WaitFor(timeout.count()))
        ZORLIN_THROW(InvalidOperationException("time out gui calls"));
    return outcome->reply;
}

bool GuiTesterClient::GetAppParam(StringRef, Value&, String& error)
{
    error = "GetAppParam is not implemented";
    return false;
}

bool GuiTesterClient::Execute(const Value&, Value&, String& error)
{
    error = "Execute is not implemented";
    return false;
}

bool GuiTesterClient::GetWidgetInfo(StringRef path, Value& result, String& error)
{
    const auto widget = findWidget(path, error);
    if (!error.IsEmpty())
        return false;
    result = widget->Inspect();
    return true;
}

Vector2 GuiTesterClient::ScreenToClient(StringRef path, Vector2 point, String& error)
{
    const auto widget = findWidget(path, error);
    return widget ? widget->ScreenToLocal(point) : Vector2();
}

Vector2 GuiTesterClient::ClientToScreen(StringRef path, Vector2 point, String& error)
{
    const auto widget = findWidget(path, error);
    return widget ? widget->LocalToScreen(point) : Vector2();
}

bool GuiTesterClient::CloseFrame(StringRef path, String& error)
{
    const auto widget = findWidget(path, error);
    if (!error.IsEmpty())
        return false;
    if (const auto frame = widget.As<GUI::Frame>())
        frame->CloseButton();
    else
        error = String::Format("{} is not frame", path);
    return true;
}

}
