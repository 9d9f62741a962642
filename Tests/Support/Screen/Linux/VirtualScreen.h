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

    // Returns when the rectangle has been drawn.
    void Fill(const Zorlin::RectI& area, Zorlin::Pixel colour);

private:
    Zorlin::Process m_server;
    Ostrel::WindowHandle m_handle;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    xcb_window_t m_root;
    xcb_gcontext_t m_brush;
};

}
