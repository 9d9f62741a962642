// The short texts of predictions, kept once for the program.
#include "QuillonLib/Model/KanteloModel/SharedText.h"
#include "Tests/QuillonLib/Model/ModelTest.h"

#include <thread>

namespace Quillon {

using KanteloModel::SharedText;

// Threads make texts, new ones and the same ones, while others read those that they were given.
TEST(SharedText, EachTextIsKeptOnceWhicheverThreadMakesIt)
{
    constexpr int ThreadCount = 4;
    constexpr int TextCount = 5'000; // Many times the first blocks of the table.
    const auto makeText = [](int thread, int text) { return String::Format("{}-{}", thread % 2, text); };
    List<List<SharedText>> made(ThreadCount);
    {
        List<std::jthread> threads;
        for (int thread = 0; thread < ThreadCount; ++thread) {
            threads.emplace_back([&, thread] {
                for (int text = 0; text < TextCount; ++text) {
                    made[thread].Add(SharedText(makeText(thread, text)));
                    ASSERT_EQ(made[thread][text / 2].Get(), makeText(thread, text / 2));
                }
            });
        }
    }
    for (int thread = 0; thread < ThreadCount; ++thread) {
        for (int text = 0; text < TextCount; ++text) {
            EXPECT_EQ(made[thread][text].Get(), makeText(thread, text));
            EXPECT_EQ(made[thread][text], made[thread % 2][text]);
            EXPECT_FALSE(made[thread][text] == made[1 - thread % 2][text]);
        }
    }
    EXPECT_EQ(SharedText(""), SharedText());
    EXPECT_EQ(SharedText().Get(), "");
}

}
