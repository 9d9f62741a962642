#pragma once

#include "ZorlinCore/Graphics/Vector2.h"
#include "ZorlinCore/Property/Value.h"
#include "ZorlinCore/Text/String.h"
#include "ZorlinCore/Threads/Thread.h"

#include <chrono>
#include <functional>
#include <memory>

namespace Zorlin::GuiTester {

/// Lets an outside test driver inspect and drive the program; Docs/gui-test-protocol.md describes the requests.
/// Made and destroyed on the GUI thread, where the virtual operations run too.
class GuiTesterClient {
public:
    GuiTesterClient();
    virtual ~GuiTesterClient();

    /// Starts a thread that connects to the driver, and connects again whenever the connection ends. Call it once.
    void Connect(const String& host, int port);

    /// Whether a client exists, and so the program runs under a test driver.
    static bool IsInUse() { return instanceCount > 0; }

protected:
    /// An application overrides these two to report values and to run commands of its own.
    virtual bool GetAppParam(StringRef target, Property::Value& result, String& error);
    virtual bool Execute(const Property::Value& arguments, Property::Value& result, String& error);

    virtual bool GetWidgetInfo(StringRef path, Property::Value& result, String& error);
    virtual Vector2 ScreenToClient(StringRef path, Vector2 point, String& error);
    virtual Vector2 ClientToScreen(StringRef path, Vector2 point, String& error);
    virtual bool CloseFrame(StringRef path, String& error);

private:
    /// A checked request, ready to run on the GUI thread. It returns the reply.
    using Call = std::function<Property::Value()>;

    void run(const String& host, int port, const Thread& thread);
    String rpc(const Property::Value& request);
    Call prepare(const Property::Value& request);
    Property::Value callInGuiThread(Call call, std::chrono::milliseconds timeout) const;

    static inline int instanceCount = 0;

    std::shared_ptr<bool> m_lifetime = std::make_shared<bool>(); ///< Calls that run late watch it.
    std::unique_ptr<Thread> m_thread;
};

}
