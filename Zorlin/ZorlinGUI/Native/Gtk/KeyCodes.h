#pragma once

#include <gdk/gdk.h>

#include <optional>

namespace Zorlin::GUI::Gtk {

/// The VirtualKey of the key, whatever modifiers are held; nothing for a key that has none.
std::optional<int> ToVirtualKey(const GdkEventKey& event);

}
