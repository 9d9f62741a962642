#include "ZorlinCore/Ptr.h"

#include <gmock/gmock.h>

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
