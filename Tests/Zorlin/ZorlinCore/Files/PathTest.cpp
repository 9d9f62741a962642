/*
 * Compares Path's results with literal strings, and no test here creates a file. Splitting,
 * joining and relative paths return new values, while Normalize changes its object in place.
 */
#include "ZorlinCore/Files/Path.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <gmock/gmock.h>

using namespace Zorlin;
using namespace testing;

TEST(Path, SplitsIntoParentNameStemAndExtension)
{
    // The extension loses its dot and TXT becomes txt, but É keeps its case, and a backslash
    // separates nothing.
    const std::array<const char*, 5> cases[] = {
        {"/a/b/File.TXT", "/a/b", "File.TXT", "File", "txt"},
        {"/a", "/", "a", "a", ""},
        {"/", "", "", "", ""},
        {"", "", "", "", ""},
        {"a/b/", "a", "", "", ""},
        {"archive.tar.gz", "", "archive.tar.gz", "archive.tar", "gz"},
        {"dir.old/README", "dir.old", "README", "README", ""},
        {"a/.hidden", "a", ".hidden", "", "hidden"},
        {"/d/back\\slash\xFF.É", "/d", "back\\slash\xFF.É", "back\\slash\xFF", "É"},
    };
    for (const auto& [text, parent, name, stem, extension] : cases) {
        const Path path = text;
        EXPECT_EQ(path.GetParent(), parent) << text;
        EXPECT_EQ(path.GetFileName(), name);
        EXPECT_EQ(path.GetFileNameWithoutExtension(), stem);
        EXPECT_EQ(path.GetExtension(), extension);
    }
}

TEST(Path, AlwaysAddsASeparator)
{
    EXPECT_EQ(Path() / "x", "/x");
    EXPECT_EQ(Path("a/") / Path("x/y"), "a//x/y");
}

TEST(Path, Normalizes)
{
    // Climbing above the root gives an empty path, and empty segments stay, so "a//b/" is
    // unchanged.
    const std::pair<Path, Path> cases[] = {{"a/./b/../c", "a/c"}, {"/x/..", ""}, {"/x/../..", ""}, {"a//b/", "a//b/"}};
    for (auto [path, normal] : cases) {
        path.Normalize();
        EXPECT_EQ(path, normal);
    }

    // The first ".." cancels "a" and the second has nothing left to cancel; the throw must leave
    // the path untouched.
    Path escaping = "a/../../b";
    EXPECT_FAILURE(escaping.Normalize(), InvalidFormatException, ".. is too match");
    EXPECT_EQ(escaping, "a/../../b");
}

TEST(Path, ExpressesATargetRelativeToAFolder)
{
    EXPECT_EQ(Path("/a/b").GetRelativePath("/a/c/d.txt"), "../c/d.txt");
    EXPECT_EQ(Path("/a/b").GetRelativePath("/a/b"), "");
    // The trailing slash counts as one more, empty segment, which costs one "..".
    EXPECT_EQ(Path("/a/b/").GetRelativePath("/a/b/c"), "../c");
    EXPECT_EQ(Path("/a/b").GetRelativePath("/A"), "../../A");
}
