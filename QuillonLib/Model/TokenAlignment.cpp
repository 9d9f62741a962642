#include "QuillonLib/Model/TokenAlignment.h"

#include <algorithm>
#include <limits>

namespace Quillon {

using Zorlin::List;

namespace {

struct Cell {
    std::int64_t Cost = 0;
    TokenEditKind Kind = TokenEditKind::Match;
};

/// The cheapest way from the first j old tokens to the first k new ones, for every j and k.
class EditTable {
public:
    EditTable(
        std::int64_t oldCount, std::int64_t newCount, const std::function<bool(std::size_t, std::size_t)>& isEqual)
        : m_rowLength(oldCount + 1)
        , m_cells(m_rowLength * (newCount + 1))
    {
        for (std::int64_t j = 0; j <= oldCount; ++j)
            m_cells[indexOf(j, 0)] = {j, TokenEditKind::Delete};
        for (std::int64_t k = 0; k <= newCount; ++k)
            m_cells[indexOf(0, k)] = {k, TokenEditKind::Insert};
        for (std::int64_t j = 1; j <= oldCount; ++j) {
            for (std::int64_t k = 1; k <= newCount; ++k)
                m_cells[indexOf(j, k)] = chooseStep(j, k, isEqual(j - 1, k - 1));
        }
    }

    TokenEditKind GetKind(std::int64_t j, std::int64_t k) const { return m_cells[indexOf(j, k)].Kind; }

    std::int64_t GetCost(std::int64_t j, std::int64_t k) const
    {
        return j < 0 || k < 0 ? std::numeric_limits<std::int64_t>::max() : m_cells[indexOf(j, k)].Cost;
    }

private:
    std::size_t indexOf(std::int64_t j, std::int64_t k) const { return k * m_rowLength + j; }

    // A tie goes to the diagonal, then to the insertion.
    Cell chooseStep(std::int64_t j, std::int64_t k, bool isEqual) const
    {
        const std::int64_t deletion = GetCost(j - 1, k) + 1;
        const std::int64_t insertion = GetCost(j, k - 1) + 1;
        const std::int64_t substitution = GetCost(j - 1, k - 1) + (isEqual ? 0 : 1);
        if (substitution <= deletion && substitution <= insertion)
            return {substitution, isEqual ? TokenEditKind::Match : TokenEditKind::Replace};
        if (insertion <= deletion)
            return {insertion, TokenEditKind::Insert};
        return {deletion, TokenEditKind::Delete};
    }

    std::int64_t m_rowLength;
    std::vector<Cell> m_cells;
};

// The moves follow the neighbours' costs and not the kinds, so a token can be paired more than once.
List<TokenEditOp> traceBack(const EditTable& table, std::int64_t j, std::int64_t k)
{
    List<TokenEditOp> steps;
    while (j > 0 || k > 0) {
        steps.Add({j - 1, k - 1, table.GetKind(j, k)});
        const std::int64_t left = table.GetCost(j - 1, k);
        const std::int64_t up = table.GetCost(j, k - 1);
        const std::int64_t diagonal = table.GetCost(j - 1, k - 1);
        if (diagonal <= left && diagonal <= up) {
            --j;
            --k;
        } else if (left >= up) {
            --k;
        } else {
            --j;
        }
    }
    std::ranges::reverse(steps);
    return steps;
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
    // The words that an edit leaves before and after it are paired as they stand, so that the table is made only of
    // what lies between: of a block of 10,000 words, a table of the whole would take 1.6 GB.
    std::size_t head = 0;
    while (head < oldCount && head < newCount && isEqual(head, head))
        ++head;
    std::size_t tail = 0;
    while (head + tail < oldCount && head + tail < newCount && isEqual(oldCount - 1 - tail, newCount - 1 - tail))
        ++tail;
    const std::size_t oldMiddle = oldCount - head - tail;
    const std::size_t newMiddle = newCount - head - tail;

    List<TokenEditOp> steps;
    steps.reserve(std::max(oldCount, newCount));
    for (std::size_t i = 0; i < head; ++i)
        steps.Add({static_cast<std::int64_t>(i), static_cast<std::int64_t>(i), TokenEditKind::Match});
    const auto shifted = [&](std::size_t j, std::size_t k) { return isEqual(head + j, head + k); };
    List<TokenEditOp> middle;
    if ((oldMiddle + 1) * (newMiddle + 1) <= MaxAlignedPairs) {
        middle = traceBack(EditTable(oldMiddle, newMiddle, shifted), oldMiddle, newMiddle);
    } else {
        // Beyond that, the words between are paired by their places, and the rest of the longer side is new or gone.
        for (std::size_t i = 0; i < std::max(oldMiddle, newMiddle); ++i) {
            const auto index = static_cast<std::int64_t>(i);
            if (i < oldMiddle && i < newMiddle)
                middle.Add({index, index, shifted(i, i) ? TokenEditKind::Match : TokenEditKind::Replace});
            else if (i < oldMiddle)
                middle.Add({index, TokenEditOp::NoIndex, TokenEditKind::Delete});
            else
                middle.Add({TokenEditOp::NoIndex, index, TokenEditKind::Insert});
        }
    }
    for (TokenEditOp step : middle) {
        for (std::int64_t* index : {&step.OldIndex, &step.NewIndex}) {
            if (*index != TokenEditOp::NoIndex)
                *index += static_cast<std::int64_t>(head);
        }
        steps.Add(step);
    }
    for (std::size_t i = tail; i > 0; --i) {
        steps.Add(
            {static_cast<std::int64_t>(oldCount - i), static_cast<std::int64_t>(newCount - i), TokenEditKind::Match});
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
