/*
 * Starts an X server as a child process, connects to it through XCB and draws plain rectangles and
 * windows. The members must be built in the order of their declaration: the server reports its
 * number, the handle makes the display name from it, and the connection opens that name and finds
 * the root window.
 */
#include "Tests/Support/Screen/Linux/VirtualScreen.h"

#include <bit>

namespace Testing {

using namespace Zorlin;

// With -displayfd the server chooses a free display itself and writes its number to descriptor 3
// when it is ready, which is what ReadLine reads. An answer of 99 gives the name ":99".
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

static uint32_t toPixelValue(Pixel colour)
{
    // Keeps the low 24 bits, to match the depth of the screen: 0xFF1A46CA becomes 0x1A46CA.
    return std::bit_cast<uint32_t>(colour) & 0xFFFFFF;
}

void VirtualScreen::Fill(const RectI& area, Pixel colour, xcb_window_t window)
{
    const uint32_t value = toPixelValue(colour);
    const xcb_rectangle_t rectangle{static_cast<int16_t>(area.x), static_cast<int16_t>(area.y),
        static_cast<uint16_t>(area.width), static_cast<uint16_t>(area.height)};
    xcb_connection_t* connection = m_connection.get();
    xcb_change_gc(connection, m_brush, XCB_GC_FOREGROUND, &value);
    xcb_request_check(connection,
        xcb_poly_fill_rectangle_checked(connection, window == XCB_NONE ? m_root : window, m_brush, 1, &rectangle));
}

xcb_window_t VirtualScreen::ShowInnerWindow(const RectI& area, Pixel background)
{
    xcb_connection_t* connection = m_connection.get();
    const xcb_window_t outer = xcb_generate_id(connection);
    // No background is given, so the server paints nothing when this window appears, and the
    // picture below stays.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, outer, m_root, 0, 0, static_cast<uint16_t>(m_handle.Width),
        static_cast<uint16_t>(m_handle.Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(connection, outer);
    const xcb_window_t inner = xcb_generate_id(connection);
    const uint32_t backgroundValue = toPixelValue(background);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, inner, outer, static_cast<int16_t>(area.x),
        static_cast<int16_t>(area.y), static_cast<uint16_t>(area.width), static_cast<uint16_t>(area.height), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &backgroundValue);
    // The check waits for the server, which handles a connection's requests in order, so the
    // unchecked ones before it are done too.
    xcb_request_check(connection, xcb_map_window_checked(connection, inner));
    return inner;
}

}
