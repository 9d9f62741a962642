#pragma once

#include <cstdint>

namespace Zorlin::LayoutAlgorithms {

/// A scope in which the layout tree is only measured, so that a result holds until the outermost such scope ends.
/// Tables ask each child several times; without remembering, nested ones would cost exponential time.
class MeasurePass {
public:
    /// One remembered measurement.
    template <typename T>
    struct Memo {
        std::uint64_t generation = 0;
        T value{};
    };

    MeasurePass();
    ~MeasurePass();
    MeasurePass(const MeasurePass&) = delete;
    MeasurePass& operator=(const MeasurePass&) = delete;

    /// Drops all results; for code that changes the tree, in case it runs within a pass.
    static void ForgetAll();

    /// Calls `measure` unless `memo` holds its result from this pass.
    template <typename T, typename Measure>
    T Remember(Memo<T>& memo, Measure measure) const
    {
        if (memo.generation != generation()) {
            memo.value = measure();
            memo.generation = generation();
        }
        return memo.value;
    }

private:
    static std::uint64_t generation();
};

}
