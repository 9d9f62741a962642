/*
 * Runs a setup program's GUI from creation to tear-down, with an optional connection to a test
 * client on the local machine. Exceptions end in the log, so the manager is destroyed on every
 * path.
 */
#include "Pettrin/Common/SetupGui.h"

#include "QuillonLib/Style/ProductLook.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/TestClient/GuiTesterClient.h"

#include <utility>

namespace Quillon::Setup {

using namespace Zorlin;

std::optional<int> FindTestPort(const List<String>& arguments)
{
    const int index = arguments.IndexOf(TestPortOption);
    if (index < 0 || !arguments.IsValidIndex(index + 1))
        return std::nullopt;
    // Text that is no number becomes 0 and is refused like it; 8080 passes, 70000 does not fit
    // into 16 bits.
    const auto port = arguments[index + 1].ParseInt().value_or(0);
    return port > 0 && std::in_range<std::uint16_t>(port) ? std::optional(static_cast<int>(port)) : std::nullopt;
}

void RunWithGui(std::optional<int> testPort, const std::function<void()>& body)
{
    try {
        CreateGUIManager();
        // Being local to the try block, the client is gone before the GUI manager is destroyed,
        // even when the body throws.
        GuiTester::GuiTesterClient tester;
        if (testPort)
            tester.Connect("127.0.0.1", *testPort);
        body();
        ProcessPendingEvents();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (...) {
        Logger::Error("Unknown Error");
    }
    GUI::GUIManager::DestroyInstance();
}

void ProcessPendingEvents()
{
    while (GUI::Application::ProcessEvents(false)) { }
}

}
