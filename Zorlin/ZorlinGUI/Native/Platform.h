#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"
#include "ZorlinGUI/Native/Application.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Zorlin::GUI {
class NativeWindow;
}

/// What the framework needs of a window system, besides windows, the clipboard and file dialogs.
namespace Zorlin::GUI::Platform {

/// Handles the events that are ready, first sleeping until there is one when `wait` is set. False when there was none.
/// Rethrows an exception that escaped a handler.
bool DispatchEvents(bool wait);

/// Has the GUI thread run the call from whichever loop it is in. Any thread may call it.
void Schedule(std::function<void()> call);

using TimerId = unsigned;
TimerId StartTimer(std::uint32_t intervalMs, std::function<void()> tick);
void StopTimer(TimerId timer);

bool HasOpenWindows();

/// In screen pixels; nothing when there are no monitors.
std::optional<RectI> GetPrimaryWorkArea();
/// Screen pixels to a logical unit, as a window that opens now will have them.
float GetDisplayScale();
/// Whether the desktop has a compositor, without which an alpha window is drawn as if over black.
bool CanBlendWindows();

struct DoubleClickLimits {
    std::uint64_t timeMs = 0;
    float distance = 0; ///< On either axis.
};
DoubleClickLimits GetDoubleClickLimits();

MessageBoxResult ShowMessageBox(
    const NativeWindow* owner, StringRef text, StringRef caption, MessageBoxIcon icon, MessageBoxButtons buttons);

/// Hands what we copied to the desktop's clipboard manager, so that it outlives the process.
void StoreClipboard();

}
