#include "QuillonLib/App/Version.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Quillon {

namespace {

constexpr auto makeFileVersionMark()
{
    std::array<char, 32> mark{};
    auto end = std::ranges::copy(std::string_view("@(#)FileVersion "), mark.begin()).out;
    for (std::int64_t unit = 10'000'000; unit >= 10; unit /= 100) {
        const auto part = ProductVersion / unit % 100;
        if (part >= 10)
            *end++ = static_cast<char>('0' + part / 10);
        *end++ = static_cast<char>('0' + part % 10);
        *end++ = unit > 10 ? '.' : '\0';
    }
    return mark;
}

/// The installer reads the version from the program's file, without running it.
[[gnu::used, gnu::retain]] constexpr auto FileVersionMark = makeFileVersionMark();

}

}
