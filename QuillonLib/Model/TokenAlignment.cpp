#include "QuillonLib/Model/TokenAlignment.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Quillon {

using Zorlin::List;

namespace {

constexpr std::int64_t Unreachable = std::numeric_limits<std::int64_t>::max();

/// Where the way back goes from a cell: to both lists' previous tokens, to the old list's, or to the new list's.
enum class Move : std::uint8_t { Diagonal, Old, New };

/// The cheapest way from the first j old tokens to the first k new ones, for every j and k. Each cell keeps only its
/// step and where the way back goes from it, a byte; the costs are kept for two columns at a time.
class EditTable {
public:
    EditTable(
        std::int64_t oldCount, std::int64_t newCount, const std::function<bool(std::size_t, std::size_t)>& isEqual)
        : m_rowLength(oldCount + 1)
        , m_cells(m_rowLength * (newCount + 1))
    {
        std::vector<std::int64_t> previous(newCount + 1), current(newCount + 1);
        for (std::int64_t j = 0; j <= oldCount; ++j) {
            for (std::int64_t k = 0; k <= newCount; ++k) {
                const std::int64_t left = j > 0 ? previous[k] : Unreachable;
                const std::int64_t up = k > 0 ? current[k - 1] : Unreachable;
                const std::int64_t diagonal = j > 0 && k > 0 ? previous[k - 1] : Unreachable;
                TokenEditKind kind = TokenEditKind::Match;
                std::int64_t cost = 0;
                if (k == 0) {
                    std::tie(cost, kind) = std::pair(j, TokenEditKind::Delete);
                } else if (j == 0) {
                    std::tie(cost, kind) = std::pair(k, TokenEditKind::Insert);
                } else {
                    std::tie(cost, kind) = chooseStep(left, up, diagonal, isEqual(j - 1, k - 1));
                }
                current[k] = cost;
                m_cells[indexOf(j, k)] = pack(kind, chooseMove(left, up, diagonal));
            }
            std::swap(previous, current);
        }
    }

    TokenEditKind GetKind(std::int64_t j, std::int64_t k) const
    {
        return static_cast<TokenEditKind>(m_cells[indexOf(j, k)] & 3);
    }

    Move GetMove(std::int64_t j, std::int64_t k) const { return static_cast<Move>(m_cells[indexOf(j, k)] >> 2); }

private:
    std::size_t indexOf(std::int64_t j, std::int64_t k) const { return k * m_rowLength + j; }

    static std::uint8_t pack(TokenEditKind kind, Move move)
    {
        return static_cast<std::uint8_t>(static_cast<int>(kind) | static_cast<int>(move) << 2);
    }

    // A tie goes to the diagonal, then to the insertion.
    static std::pair<std::int64_t, TokenEditKind> chooseStep(
        std::int64_t left, std::int64_t up, std::int64_t diagonal, bool isEqual)
    {
        const std::int64_t deletion = left + 1;
        const std::int64_t insertion = up + 1;
        const std::int64_t substitution = diagonal + (isEqual ? 0 : 1);
        if (substitution <= deletion && substitution <= insertion)
            return {substitution, isEqual ? TokenEditKind::Match : TokenEditKind::Replace};
        if (insertion <= deletion)
            return {insertion, TokenEditKind::Insert};
        return {deletion, TokenEditKind::Delete};
    }

    // The way back follows the neighbours' costs and not the kinds, so a token can be paired more than once.
    static Move chooseMove(std::int64_t left, std::int64_t up, std::int64_t diagonal)
    {
        if (diagonal <= left && diagonal <= up)
            return Move::Diagonal;
        return left >= up ? Move::New : Move::Old;
    }

    std::int64_t m_rowLength;
    std::vector<std::uint8_t> m_cells;
};

List<TokenEditOp> traceBack(const EditTable& table, std::int64_t j, std::int64_t k)
{
    List<TokenEditOp> steps;
    while (j > 0 || k > 0) {
        steps.Add({j - 1, k - 1, table.GetKind(j, k)});
        switch (table.GetMove(j, k)) {
        case Move::Diagonal:
            --j;
            --k;
            break;
        case Move::New:
            --k;
            break;
        case Move::Old:
            --j;
            break;
        }
    }
    std::ranges::reverse(steps);
    return steps;
}

/// Between lists too long for a table: a token is paired with its like among the next few of the other list, where
/// there is one, so that a few words inserted or removed leave the words after them paired with theirs.
List<TokenEditOp> pairNearby(
    std::int64_t oldCount, std::int64_t newCount, const std::function<bool(std::size_t, std::size_t)>& isEqual)
{
    constexpr std::int64_t Reach = 32;
    List<TokenEditOp> steps;
    std::int64_t j = 0, k = 0;
    while (j < oldCount || k < newCount) {
        if (j == oldCount) {
            steps.Add({TokenEditOp::NoIndex, k++, TokenEditKind::Insert});
            continue;
        }
        if (k == newCount) {
            steps.Add({j++, TokenEditOp::NoIndex, TokenEditKind::Delete});
            continue;
        }
        if (isEqual(j, k)) {
            steps.Add({j++, k++, TokenEditKind::Match});
            continue;
        }
        std::int64_t skipped = 0;
        bool isOld = false;
        for (std::int64_t distance = 1; distance <= Reach && skipped == 0; ++distance) {
            if (k + distance < newCount && isEqual(j, k + distance))
                std::tie(skipped, isOld) = std::pair(distance, false);
            else if (j + distance < oldCount && isEqual(j + distance, k))
                std::tie(skipped, isOld) = std::pair(distance, true);
        }
        if (skipped == 0) {
            steps.Add({j++, k++, TokenEditKind::Replace});
            continue;
        }
        for (std::int64_t i = 0; i < skipped; ++i) {
            if (isOld)
                steps.Add({j++, TokenEditOp::NoIndex, TokenEditKind::Delete});
            else
                steps.Add({TokenEditOp::NoIndex, k++, TokenEditKind::Insert});
        }
    }
    return steps;
}

List<TokenEditOp> alignWhole(
    std::size_t oldCount, std::size_t newCount, const std::function<bool(std::size_t, std::size_t)>& isEqual)
{
    if ((oldCount + 1) * (newCount + 1) <= MaxAlignedPairs) {
        const auto old = static_cast<std::int64_t>(oldCount), fresh = static_cast<std::int64_t>(newCount);
        return traceBack(EditTable(old, fresh, isEqual), old, fresh);
    }
    return pairNearby(static_cast<std::int64_t>(oldCount), static_cast<std::int64_t>(newCount), isEqual);
}

// Of the pairings that share an index only the first stays one. The indices never fall, so those are neighbours.
void unpairRepeats(List<TokenEditOp>& steps, std::int64_t TokenEditOp::*index, TokenEditKind replacement)
{
    std::int64_t lastPaired = TokenEditOp::NoIndex;
    for (TokenEditOp& step : steps) {
        const bool isPairing = step.Kind == TokenEditKind::Match || step.Kind == TokenEditKind::Replace;
        if (isPairing && std::exchange(lastPaired, step.*index) == step.*index)
            step.Kind = replacement;
    }
}

}

List<TokenEditOp> AlignTokenLists(
    std::size_t oldCount, std::size_t newCount, const std::function<bool(std::size_t, std::size_t)>& isEqual)
{
    List<TokenEditOp> steps;
    if ((oldCount + 1) * (newCount + 1) <= MaxAlignedPairs) {
        steps = alignWhole(oldCount, newCount, isEqual);
    } else {
        // The words that an edit of a long block leaves before and after it are paired as they stand, and only those
        // between are weighed.
        std::size_t head = 0;
        while (head < oldCount && head < newCount && isEqual(head, head))
            ++head;
        std::size_t tail = 0;
        while (head + tail < oldCount && head + tail < newCount && isEqual(oldCount - 1 - tail, newCount - 1 - tail))
            ++tail;
        steps.reserve(std::max(oldCount, newCount));
        for (std::size_t i = 0; i < head; ++i)
            steps.Add({static_cast<std::int64_t>(i), static_cast<std::int64_t>(i), TokenEditKind::Match});
        const List<TokenEditOp> middle = alignWhole(oldCount - head - tail, newCount - head - tail,
            [&](std::size_t j, std::size_t k) { return isEqual(head + j, head + k); });
        for (TokenEditOp step : middle) {
            for (std::int64_t* index : {&step.OldIndex, &step.NewIndex}) {
                if (*index != TokenEditOp::NoIndex)
                    *index += static_cast<std::int64_t>(head);
            }
            steps.Add(step);
        }
        for (std::size_t i = tail; i > 0; --i) {
            steps.Add({static_cast<std::int64_t>(oldCount - i), static_cast<std::int64_t>(newCount - i),
                TokenEditKind::Match});
        }
    }

    unpairRepeats(steps, &TokenEditOp::OldIndex, TokenEditKind::Insert);
    unpairRepeats(steps, &TokenEditOp::NewIndex, TokenEditKind::Delete);
    for (TokenEditOp& step : steps) {
        if (step.Kind == TokenEditKind::Insert)
            step.OldIndex = TokenEditOp::NoIndex;
        else if (step.Kind == TokenEditKind::Delete)
            step.NewIndex = TokenEditOp::NoIndex;
    }
    return steps;
}

}
