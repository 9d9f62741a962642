/*
 * Fills a table with the edit distances between all beginnings of the two lists, then walks back
 * from its last cell to collect the steps. Time and memory grow with the product of both counts,
 * and `matches` is called once for each pair of a line and a block.
 */
#include "QuillonLib/Views/ScriptEditor/LineAlignment.h"

#include <limits>

namespace Quillon {

using enum AlignmentStep;

namespace {

/// The cheapest way to turn the first `lines` lines into the first `blocks` blocks, and its last step.
class CostTable {
public:
    CostTable(int lineCount, int blockCount, const std::function<bool(int, int)>& matches)
        : m_width(blockCount + 1)
    {
        m_cells.reserve(static_cast<std::size_t>(lineCount + 1) * m_width);
        for (int lines = 0; lines <= lineCount; ++lines) {
            for (int blocks = 0; blocks <= blockCount; ++blocks) {
                // Against an empty list the only way is to insert every block or remove every
                // line.
                if (lines == 0 || blocks == 0)
                    m_cells.push_back({lines + blocks, lines == 0 ? Insert : Remove});
                else
                    m_cells.push_back(makeCell(lines, blocks, matches(lines - 1, blocks - 1)));
            }
        }
    }

    AlignmentStep GetStep(int lines, int blocks) const { return m_cells[lines * m_width + blocks].step; }

    // Outside the table the cost is the largest int, so the walk back never steps over an edge.
    // makeCell adds 1 to costs and must therefore only be called with both counts above 0.
    int GetCost(int lines, int blocks) const
    {
        return lines < 0 || blocks < 0 ? std::numeric_limits<int>::max() : m_cells[lines * m_width + blocks].cost;
    }

private:
    struct Cell {
        int cost;
        AlignmentStep step;
    };

    // Reads the cells above, to the left and diagonally before, which the row by row filling has
    // already added. On a tie the diagonal wins, then Insert.
    Cell makeCell(int lines, int blocks, bool isEqual) const
    {
        const int up = GetCost(lines - 1, blocks) + 1;
        const int diagonal = GetCost(lines - 1, blocks - 1) + (isEqual ? 0 : 1);
        const int left = GetCost(lines, blocks - 1) + 1;
        if (up >= diagonal && left >= diagonal)
            return {diagonal, isEqual ? Keep : Replace};
        if (up < left || diagonal < left)
            return {up, Remove};
        return {left, Insert};
    }

    int m_width;
    std::vector<Cell> m_cells;
};

}

// For lines A, B and blocks A, C, B the walk from the end finds Keep for B, Insert for C and Keep
// for A, at a total cost of 1.
Zorlin::List<AlignmentStep> AlignLines(int lineCount, int blockCount, const std::function<bool(int, int)>& matches)
{
    const CostTable table(lineCount, blockCount, matches);
    Zorlin::List<AlignmentStep> steps;
    for (int lines = lineCount, blocks = blockCount; lines > 0 || blocks > 0;) {
        const int up = table.GetCost(lines - 1, blocks);
        const int left = table.GetCost(lines, blocks - 1);
        if (std::min(up, left) >= table.GetCost(lines - 1, blocks - 1)) {
            // When neither neighbor is cheaper than the diagonal one, makeCell has chosen Keep or
            // Replace here, so the stored step uses up both a line and a block.
            steps.Add(table.GetStep(lines--, blocks--));
        } else if (up < left) {
            steps.Add(Remove);
            --lines;
        } else {
            steps.Add(Insert);
            --blocks;
        }
    }
    // The steps were collected from the end of the lists.
    std::ranges::reverse(steps);
    return steps;
}

}
