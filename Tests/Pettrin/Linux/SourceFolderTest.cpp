#include "Pettrin/Tasks/SourceFolder.h"
#include "Tests/Support/Basics/TemporaryFolder.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <sys/stat.h>

using namespace Quillon::Setup;
using namespace testing;

namespace {

// The list's own refusal of ".." comes first; these are what the folder itself refuses, should a path get past it.
TEST(SourceFolder, OpensOnlyARegularFileBelowItThroughNoLink)
{
    const Testing::TemporaryFolder folder;
    folder.Write("source/a/file", "inside");
    const std::string outside = folder.Write("outside", "outside");
    std::filesystem::create_symlink(outside, folder / "source/link");
    const SourceFolder source(Zorlin::Path(folder / "source"), Scope::ThisUser);

    source.Open("a/file").CopyTo(Zorlin::Path(folder / "copy"));
    EXPECT_EQ(Testing::ReadFile(folder / "copy"), "inside");
    for (const std::string& path : {std::string("../outside"), std::string("a/../../outside"), outside,
             std::string("link"), std::string("a/../link")}) {
        EXPECT_THAT([&] { source.Open(path); }, ThrowsMessage<std::runtime_error>(HasSubstr("フォルダーの外"))) << path;
    }
    // Opening a pipe would wait for a writer.
    ASSERT_EQ(mkfifo((folder / "source/pipe").c_str(), S_IRUSR | S_IWUSR), 0);
    for (const char* path : {"a", "pipe"}) {
        EXPECT_THAT(
            [&] { source.Open(path); }, ThrowsMessage<std::runtime_error>(HasSubstr("通常のファイルではありません")))
            << path;
    }
}

}
