#pragma once

#include "ZorlinCore/List.h"

#include <cstdint>
#include <functional>

namespace Quillon {

enum class TokenEditKind { Match, Replace, Insert, Delete };

/// One step on the way from an old list of tokens to a new one.
struct TokenEditOp {
    static constexpr std::int64_t NoIndex = -1;

    std::int64_t OldIndex = NoIndex; ///< None for an insertion.
    std::int64_t NewIndex = NoIndex; ///< None for a deletion.
    TokenEditKind Kind = TokenEditKind::Match;

    bool operator==(const TokenEditOp&) const = default;
};

/// The most pairs of an old and a new token that AlignTokenLists weighs at once, some 16 bytes each.
inline constexpr std::size_t MaxAlignedPairs = std::size_t{1} << 20;

/// Pairs the tokens of two lists by their edit distance. The steps name every token of each list once, in order.
/// The tokens that both lists begin and end with are paired as they stand; where those between would make more than
/// MaxAlignedPairs pairs, they are paired by their places. `isEqual` is asked at most twice about a pair of an old
/// and a new index.
Zorlin::List<TokenEditOp> AlignTokenLists(
    std::size_t oldCount, std::size_t newCount, const std::function<bool(std::size_t, std::size_t)>& isEqual);

}
