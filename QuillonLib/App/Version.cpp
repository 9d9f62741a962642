#include "QuillonLib/App/Version.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/List.h"

#include <array>
#include <cstdlib>
#include <numeric>

namespace Quillon {

using namespace Zorlin;

namespace {

constexpr std::array<std::int64_t, 4> PartUnits = {10'000'000, 100'000, 1'000, 10};
constexpr std::int64_t PartRange = 100;
constexpr std::array<std::int64_t, PartUnits.size()> ProductVersionParts = {PRODUCT_VERSION_PARTS};

}

constinit const std::int64_t ProductVersion
    = std::inner_product(PartUnits.begin(), PartUnits.end(), ProductVersionParts.begin(), std::int64_t{0});

String FormatVersion(std::int64_t packed)
{
    const auto part = [&](std::size_t index) { return packed / PartUnits[index] % PartRange; };
    return String::Format("{}.{}.{}.{}", packed / PartUnits[0], part(1), part(2), part(3));
}

std::int64_t PackVersion(StringRef text)
{
    const List<String> parts = String(text).Split(".");
    std::int64_t packed = 0;
    for (std::size_t index = 0; index < std::min(parts.size(), PartUnits.size()); ++index) {
        const std::int64_t number = std::strtoll(parts[index].c_str(), nullptr, 10);
        if (!std::in_range<std::int32_t>(number))
            ZORLIN_THROW(InvalidFormatException("a part of the version is too large"));
        packed += number * PartUnits[index];
    }
    return packed;
}

}
