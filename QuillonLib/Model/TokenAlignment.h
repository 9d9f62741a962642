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

/// The most pairs of an old and a new token that AlignTokenLists weighs in one table, a byte each: some 4,000 words
/// on each side.
inline constexpr std::size_t MaxAlignedPairs = std::size_t{1} << 24;

/// Pairs the tokens of two lists by their edit distance. The steps name every token of each list once, in order.
/// Where the two lists make more than MaxAlignedPairs pairs, the tokens that both begin and end with are paired as they
/// stand, and where those between still make more, each is paired with its like among the next few of the other list.
/// `isEqual` is asked about each pair at most once where the lists fit in a table, and otherwise some tens of times
/// for each token.
Zorlin::List<TokenEditOp> AlignTokenLists(
    std::size_t oldCount, std::size_t newCount, const std::function<bool(std::size_t, std::size_t)>& isEqual);

}
