#include "QuillonLib/Views/Dialogs/KeySettingsFile.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/OpenFileLimit.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <gmock/gmock.h>

using namespace Quillon;
using namespace Zorlin;
using testing::StartsWith;

// The key box cannot be shown without descriptors, since the window library needs some of its own, so a copy of this
// process reads the file under a lowered limit and makes the box's text.
TEST(KeyFile, AFileThatCannotBeOpenedForWantOfDescriptorsIsToldSo)
{
    if (Testing::ChecksNeedDescriptors)
        GTEST_SKIP() << "the sanitizer's check of each virtual call needs descriptors of its own";
    const Testing::TemporaryFolder folder;
    const Path file = folder.Write("mine.qks", "Copy = \"F1\"\n");
    const Path told = folder / "told.txt";
    Testing::ChildProcess child([&] {
        String text;
        try {
            const Testing::NoMoreOpenFiles limit;
            ReadKeyFile(file, [](const std::exception&, StringRef) {});
            return 2;
        } catch (const std::exception& exception) {
            text = ExplainKeyFileFailure(exception, file);
        }
        FileSystem::WriteAtomically(told, text);
        return 0;
    });
    ASSERT_EQ(child.Wait(), 0);
    EXPECT_THAT(FileSystem::ReadAllBytes(told),
        StartsWith(
            "キー設定の読み込みに失敗しました.開いているファイルが多すぎるため、「mine.qks」を開けませんでした。"));
}
