// What the script view's layout of a slide holds in memory, counted by the C library's allocator.
#include "QuillonLib/Views/ScriptEditor/ScriptLineList.h"
#include "Tests/Support/Views/ViewTest.h"
#include "ZorlinCore/Fonts/FontManager.h"

#include <malloc.h>

namespace Testing {

namespace {

using namespace Quillon;
using namespace Zorlin;

// Large blocks are mapped apart from the heap, and counted apart.
std::size_t getAllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

using ScriptLayoutMemory = ViewTest;

// A slide may hold a mebibyte of script, some 350,000 characters: whatever the layout keeps for each character counts
// that many times over, and what it keeps for each line some thousands of times. Its text, of three bytes a character
// here, is the model's, and the lines keep one copy of it as they shaped it.
TEST_F(ScriptLayoutMemory, ALaidOutSlideTakesFewBytesACharacter)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators are not the C library's";
#endif
    struct Case {
        const char* name;
        int lineCount;
        int lineLength;
    };
    const Case cases[] = {{"one long line", 1, 100'000}, {"many lines", 1'000, 105}};
    for (const auto& [name, lineCount, lineLength] : cases) {
        SCOPED_TRACE(name);
        String text;
        for (int i = 0; i < lineLength; ++i)
            text += "あ";
        std::vector<std::shared_ptr<QlnScript>> scripts;
        for (int i = 0; i < lineCount; ++i) {
            scripts.push_back(std::make_shared<QlnScript>());
            scripts.back()->SetText(text);
        }
        ScriptLineList lines;
        lines.SetFont(FontManager::CreateDefaultFont(FontSize(11)));

        const std::size_t before = getAllocatedBytes();
        for (int i = 0; i < lineCount; ++i)
            lines.InsertLine(i, scripts[i]);
        lines.Layout(600, 1, {});
        const std::size_t held = getAllocatedBytes() - before;
        ASSERT_GT(lines.GetLine(0).GetRowCount(), 1);
        ASSERT_EQ(lines.GetLine(lineCount - 1).GetLength(), lineLength);

        // Some 12 bytes a character beside the copy of its text. When each kept its own share of its glyphs, its
        // offset, length, width, top and row, it took 43.
        constexpr std::size_t BytesPerCharacter = 20;
        const std::size_t characterCount = static_cast<std::size_t>(lineCount) * lineLength;
        EXPECT_LT(held / characterCount, BytesPerCharacter);
        RecordProperty(std::string("bytes-per-character-of-") + name, std::to_string(held / characterCount));
    }
}

}

}
