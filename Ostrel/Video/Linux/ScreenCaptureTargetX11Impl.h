#pragma once

#include "Ostrel/Video/ScreenCapture.h"

#include <xcb/damage.h>
#include <xcb/shm.h>
#include <xcb/xtest.h>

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

    /// Whether anything was drawn since the last grab.
    bool HasChanged();
    /// The frame is valid until the next grab. There is none when the display has gone.
    std::optional<ScreenCapture::Frame> Grab();
    /// Gives the display up for good, which frees a thread that waits in Grab for a frozen server.
    void Disconnect();

private:
    struct Unmapper {
        size_t ByteCount;
        void operator()(Zorlin::Pixel* pixels) const;
    };

    void selectScreen(Zorlin::SizeI windowSize);
    void shareMemory();
    void watchChanges();
    void readEvents();
    size_t getPixelCount() const { return static_cast<size_t>(m_size.width) * m_size.height; }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    xcb_window_t m_root = XCB_NONE;
    Zorlin::SizeI m_size;
    xcb_shm_seg_t m_segment = XCB_NONE;
    std::unique_ptr<Zorlin::Pixel, Unmapper> m_pixels;
    xcb_damage_damage_t m_damage = XCB_NONE;
    std::atomic<bool> m_hasChanged = true;
    std::atomic<bool> m_isLost = false;
};

}
