#include "Tests/Support/Screen/Linux/VirtualScreen.h"

#include <bit>

namespace Testing {

using namespace Zorlin;

VirtualScreen::VirtualScreen(SizeI size)
    : m_server({.arguments = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0",
                    String::Format("{}x{}x24", size.width, size.height)},
        .pipedDescriptor = 3,
        .isSilent = true})
    , m_handle{.DisplayName = ":" + m_server.ReadLine().value(), .Width = size.width, .Height = size.height}
    , m_connection(xcb_connect(m_handle.DisplayName.c_str(), nullptr), xcb_disconnect)
    , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data->root)
    , m_brush(xcb_generate_id(m_connection.get()))
{
    xcb_create_gc(m_connection.get(), m_brush, m_root, 0, nullptr);
}

VirtualScreen::~VirtualScreen()
{
    // A server that is killed leaves its socket behind.
    m_server.Terminate();
}

void VirtualScreen::Fill(const RectI& area, Pixel colour)
{
    const uint32_t value = std::bit_cast<uint32_t>(colour) & 0xFFFFFF;
    const xcb_rectangle_t rectangle{static_cast<int16_t>(area.x), static_cast<int16_t>(area.y),
        static_cast<uint16_t>(area.width), static_cast<uint16_t>(area.height)};
    xcb_connection_t* connection = m_connection.get();
    xcb_change_gc(connection, m_brush, XCB_GC_FOREGROUND, &value);
    xcb_request_check(connection, xcb_poly_fill_rectangle_checked(connection, m_root, m_brush, 1, &rectangle));
}

}
