#pragma once

namespace Zorlin {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Center, Bottom };

/// How far to move content that leaves `freeSpace` unused. Negative free space moves it backwards.
constexpr float AlignmentOffset(HorizontalAlignment alignment, float freeSpace)
{
    if (alignment == HorizontalAlignment::Center)
        return freeSpace / 2;
    return alignment == HorizontalAlignment::Right ? freeSpace : 0;
}

constexpr float AlignmentOffset(VerticalAlignment alignment, float freeSpace)
{
    if (alignment == VerticalAlignment::Center)
        return freeSpace / 2;
    return alignment == VerticalAlignment::Bottom ? freeSpace : 0;
}

}
