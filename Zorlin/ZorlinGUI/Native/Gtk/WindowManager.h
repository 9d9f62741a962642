#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"

#include <gdk/gdk.h>

#include <optional>

/// What GDK does not tell about the desktop around our windows.
namespace Zorlin::GUI::Gtk::WindowManager {

/// The thickness of the title bar and border, in pixels.
struct Border {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    RectI Around(const RectI& client) const
    {
        return {client.x - left, client.y - top, client.width + left + right, client.height + top + bottom};
    }

    RectI Within(const RectI& outer) const
    {
        return {outer.x + left, outer.y + top, std::max(outer.width - left - right, 1),
            std::max(outer.height - top - bottom, 1)};
    }
};

/// Nothing until the window manager has published it.
std::optional<Border> GetBorder(GdkWindow* window);
/// Asks which border a window that is not shown yet will get.
Border RequestBorder(GdkWindow* window);
bool IsBorderProperty(GdkAtom property);

/// Nothing when there are no monitors.
std::optional<RectI> GetPrimaryWorkArea();
std::optional<RectI> GetNearestWorkArea(const RectI& rect);

/// Presses on a title bar or border go to the window manager alone, so all presses on the screen are watched.
/// The handler gets the button's number and the pointer's screen position.
void WatchAllPresses(void (*handler)(int button, Vector2I position));
/// Whether the window, with its border, is the topmost one at the screen position.
bool IsTopmostAt(GdkWindow* window, Vector2I position);

}
