#include "ZorlinGUI/Native/MouseCursor.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <array>

namespace Zorlin::GUI {

namespace {

// In the order of MouseCursor::Kind.
constexpr std::array ThemeNames{"progress", "default", "crosshair", "pointer", "help", "text", "not-allowed", "move",
    "nesw-resize", "ns-resize", "nwse-resize", "ew-resize", "sb_up_arrow", "wait"};

}

MouseCursor::MouseCursor(Kind kind)
    : m_kind(kind)
{
}

Ptr<MouseCursor> MouseCursor::GetSystemCursor(Kind kind)
{
    static std::array<Ptr<MouseCursor>, ThemeNames.size()> cache;
    const auto index = static_cast<std::size_t>(kind);
    if (index >= cache.size())
        ZORLIN_THROW(InvalidArgumentException("unknown cursor kind"));
    if (!cache[index])
        cache[index] = Ptr<MouseCursor>(new MouseCursor(kind));
    return cache[index];
}

const char* MouseCursor::GetThemeName() const
{
    return ThemeNames[static_cast<std::size_t>(m_kind)];
}

}
