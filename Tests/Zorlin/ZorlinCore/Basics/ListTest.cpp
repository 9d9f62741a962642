/*
 * Checks which indices List accepts and what its removals leave.
 */
#include "ZorlinCore/List.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <gmock/gmock.h>

using namespace Zorlin;
using namespace testing;

TEST(List, ChecksItsIndices)
{
    List<int> list{1, 2};
    // The size itself is a valid place to insert, and appends.
    list.Insert(2, 3);
    list.Insert(0, 0);
    EXPECT_FAILURE(list.Insert(5, 0), OutOfRangeException, "index out of range");
    EXPECT_FAILURE(list.Insert(-1, 0), OutOfRangeException, "index out of range");
    EXPECT_FAILURE(list.RemoveAt(4), OutOfRangeException, "index out of range");
    // Even an empty range is refused when it starts at the size, 4.
    EXPECT_FAILURE(list.RemoveRange(4, 0), OutOfRangeException, "start is out of range");
    EXPECT_FAILURE(list.RemoveRange(2, 3), OutOfRangeException, "end is out of range");
    list.RemoveRange(1, 2);
    EXPECT_THAT(list, ElementsAre(0, 3));
}

TEST(List, RemovesEveryEqualElementEvenWhenGivenOneOfThem)
{
    List<int> list{7, 1, 7, 2, 7};
    // The argument refers into the list, so its value must outlast the removal of that element.
    list.Remove(list.front());
    EXPECT_THAT(list, ElementsAre(1, 2));
}
