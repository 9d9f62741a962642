#pragma once

#include "Ostrel/Utility/WindowHandle.h"
#include "ZorlinCore/Graphics/Geometry.h"
#include "ZorlinCore/Graphics/Pixel.h"
#include "ZorlinCore/Threads/Process.h"

#include <xcb/xcb.h>

namespace Testing {

// A black X display of its own.
class VirtualScreen {
public:
    explicit VirtualScreen(Zorlin::SizeI size);
    ~VirtualScreen();

    const Ostrel::WindowHandle& GetHandle() const { return m_handle; }
    Zorlin::Process& GetServer() { return m_server; }

    // Returns when the rectangle has been drawn, on the screen or in one of its windows.
    void Fill(const Zorlin::RectI& area, Zorlin::Pixel colour, xcb_window_t window = XCB_NONE);
    // Shows a window of that background colour within a window that covers the screen and shows what it covers, as
    // a slide show shows a video. Answers the inner window.
    xcb_window_t ShowInnerWindow(const Zorlin::RectI& area, Zorlin::Pixel background);

private:
    Zorlin::Process m_server;
    Ostrel::WindowHandle m_handle;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    xcb_window_t m_root;
    xcb_gcontext_t m_brush;
};

}
