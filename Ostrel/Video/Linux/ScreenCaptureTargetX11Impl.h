#pragma once

#include "Ostrel/Video/ScreenCapture.h"
#include "Ostrel/Video/UnpaintedWindows.h"

#include <xcb/damage.h>
#include <xcb/shm.h>
#include <xcb/xtest.h>

#include <array>
#include <atomic>
#include <optional>

namespace Ostrel {

/// The whole screen of a private X display, read through shared memory.
/// It uses XCB, because Xlib ends the process when a display goes away.
class ScreenCaptureTargetX11Impl final : public ScreenCaptureTarget {
public:
    /// Throws HrException.
    explicit ScreenCaptureTargetX11Impl(const WindowHandle& window);

    Zorlin::SizeI GetSize() const override { return m_size; }
    bool IsValid() override;
    void Nudge() override;

    /// Whether anything was drawn since the last grab, or a window that has appeared is still covered. This and Grab
    /// are for the capture's own thread; IsValid and Disconnect may be called from any.
    bool HasChanged();
    /// Waits up to `timeout` for the display to tell of a change, and answers HasChanged.
    bool WaitForChange(MediaTime timeout);
    /// The frame is valid until the next grab. There is none when the display has gone. A window that has appeared
    /// within another shows what it covers until it has been drawn into (see UnpaintedWindows).
    std::optional<ScreenCapture::Frame> Grab();
    /// Gives the display up for good, which frees a thread that waits in Grab for a frozen server.
    void Disconnect();

private:
    struct Unmapper {
        size_t ByteCount;
        void operator()(Zorlin::Pixel* pixels) const;
    };

    // Grabs alternate between two, so that the last screen handed out stays whole while the next is read.
    struct SharedScreen {
        xcb_shm_seg_t segment = XCB_NONE;
        std::unique_ptr<Zorlin::Pixel, Unmapper> pixels{nullptr, Unmapper{}};
    };

    void selectScreen(Zorlin::SizeI windowSize);
    SharedScreen shareMemory();
    void watchChanges();
    void watchWindows(xcb_window_t window, bool isNew);
    bool isViewable(xcb_window_t window) const;
    void readEvents();
    void noteAppearance(xcb_window_t window);
    size_t getPixelCount() const { return static_cast<size_t>(m_size.width) * m_size.height; }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    /// For the nudges, which come from another thread: XCB reads what the display tells while it writes.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_inputConnection;
    xcb_window_t m_root = XCB_NONE;
    Zorlin::SizeI m_size;
    std::array<SharedScreen, 2> m_screens;
    // The one that the last grab has handed out, if there was one.
    std::optional<size_t> m_shownScreen;
    xcb_damage_damage_t m_damage = XCB_NONE;
    UnpaintedWindows m_unpaintedWindows;
    std::atomic<bool> m_hasChanged = true;
    std::atomic<bool> m_isLost = false;
};

}
