#include "ZorlinCore/Ptr.h"

#include <gmock/gmock.h>

#include <thread>

#ifdef ZORLIN_CHECK_OWNER_THREAD
#include <sanitizer/common_interface_defs.h>
#endif

using namespace Zorlin;
using namespace testing;

namespace {

struct Node : ReferenceCountableObject {
    explicit Node(int& deletions)
        : deletions(deletions)
    {
    }
    ~Node() override { ++deletions; }

    int& deletions;
    Ptr<Node> child;
};

struct SelfHoldingNode : Node {
    using Node::Node;
    ~SelfHoldingNode() override { const Ptr<Node> moment = this; }
};

}

TEST(Ptr, AllFormsOfAPointerShareOneCount)
{
    int deletions = 0;
    Ptr<Node> base = MakePtr<SelfHoldingNode>(deletions);
    Ptr<Node> fromRaw = base.Get();
    auto derived = base.As<SelfHoldingNode>();
    auto moved = std::move(fromRaw);
    EXPECT_EQ(base->GetReferenceCount(), 3);
    EXPECT_TRUE(derived == base);

    base = nullptr;
    derived.Reset();
    EXPECT_EQ(deletions, 0);
    moved = nullptr;
    EXPECT_EQ(deletions, 1);
}

TEST(Ptr, AssignmentTakesBeforeItReleases)
{
    int deletions = 0;
    auto node = MakePtr<Node>(deletions);
    node->child = MakePtr<Node>(deletions);

    node = *&node;
    EXPECT_EQ(deletions, 0);
    node = node->child;
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(node->GetReferenceCount(), 1);
}

TEST(Ptr, ACountChangesOnOneThreadAtATime)
{
#ifndef ZORLIN_CHECK_OWNER_THREAD
    GTEST_SKIP() << "only the sanitizer builds check the owner of a count";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int deletions = 0;
    // A sole holder takes its object along to another thread.
    auto sole = MakePtr<Node>(deletions);
    std::thread([moved = std::move(sole)]() mutable {
        const Ptr<Node> copy = moved;
        moved = nullptr;
    }).join();
    EXPECT_EQ(deletions, 1);

    // Two holders on this thread: a third may not come and go on another.
    const auto shared = MakePtr<Node>(deletions);
    const Ptr<Node> second = shared;
    const auto copyElsewhere = [&] {
#ifdef ZORLIN_CHECK_OWNER_THREAD
        // The stack goes where the message goes, not to the files in which a test run collects real reports.
        __sanitizer_set_report_path("stderr");
#endif
        std::thread([&] { const Ptr<Node> copy = shared; }).join();
    };
    EXPECT_DEATH(copyElsewhere(), "count of a .*Node that 2 Ptr hold changed on two threads");
}
