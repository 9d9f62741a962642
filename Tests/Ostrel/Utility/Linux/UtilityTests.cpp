/*
 * Checks file times and error texts against exact expected values, using real files in a temporary
 * folder.
 */
#include "Ostrel/Utility/FileTime.h"
#include "Ostrel/Utility/HrException.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Files/Path.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

using namespace Ostrel;
using namespace testing;

TEST(FileTime, IsLocalTimeInTenthsOfMicrosecondsSince1601)
{
    const Testing::TemporaryFolder folder;
    const std::string file = folder.Write("deck", "");
    // The second entry is the modification time. Its 250 ns are 2.5 tenths of a microsecond, of
    // which the expected value keeps 2.
    const timespec times[2] = {{}, {.tv_sec = 1, .tv_nsec = 250}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    // POSIX counts offsets westward, so JST-9 is nine hours ahead of UTC: the 9 * 3600 below.
    setenv("TZ", "JST-9", true);
    tzset();

    constexpr std::int64_t start1970 = 116'444'736'000'000'000;
    EXPECT_EQ(GetFileLastWriteTime(file), start1970 + (9 * 3600 + 1) * 10'000'000LL + 2);
}

TEST(FileTime, RefusesWhatIsNoFile)
{
    const Testing::TemporaryFolder folder;
    EXPECT_THAT([&] { GetFileLastWriteTime(folder / "none"); },
        ThrowsMessage<Zorlin::IOException>(StrEq("file not found: " + folder / "none")));
    EXPECT_THAT([&] { GetFileLastWriteTime(folder.GetPath()); },
        ThrowsMessage<Zorlin::IOException>(StrEq("it is not file: " + folder.GetPath())));
}

TEST(HrException, NamesTheStepAndTheReason)
{
    // A negated errno becomes the system's text after the step; the positive code stays a
    // hexadecimal number before it.
    EXPECT_STREQ(HrException(-ENOENT, "Open").GetMessageText(), "Open: No such file or directory");
    EXPECT_STREQ(HrException(0x7001, "Open").GetMessageText(), "0x7001: Open");
}
