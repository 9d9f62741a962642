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

// A link in a listed folder is an entry of its own, which Open refuses; a path through a link lists nothing.
TEST(SourceFolder, ListsAFolderThroughNoLink)
{
    const Testing::TemporaryFolder folder;
    folder.Write("source/tree/b/file", "");
    folder.Write("source/tree/a", "");
    folder.Write("outside/secret", "");
    std::filesystem::create_symlink(folder / "outside", folder / "source/tree/linked");
    std::filesystem::create_symlink(folder / "source/tree", folder / "source/alias");
    const SourceFolder source(Zorlin::Path(folder / "source"), Scope::ThisUser);

    using Files = std::optional<Zorlin::List<Zorlin::String>>;
    EXPECT_THAT(source.ListFiles("tree"), Optional(ElementsAre("tree/a", "tree/b/file", "tree/linked")));
    EXPECT_THAT(source.ListFiles("."), Optional(ElementsAre("alias", "tree/a", "tree/b/file", "tree/linked")));
    EXPECT_THAT(source.ListFiles("missing"), Optional(IsEmpty()));
    for (const char* path : {"alias", "alias/b", "tree/a"})
        EXPECT_EQ(source.ListFiles(path), Files()) << path;
}

}
