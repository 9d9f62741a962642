/*
 * Checks an event whose callbacks edit its own list, the texts made from times, and the paths of
 * the user's folders. The folder tests run on the PrivateHome fixture and compare both the
 * returned path and what exists on disk. Their steps depend on order, since asking for a path can
 * itself create a folder.
 */
#include "QuillonLib/Base/EventListener.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/TimeText.h"
#include "Tests/QuillonLib/Base/PrivateHome.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cfloat>
#include <filesystem>
#include <map>

using namespace testing;
using namespace Quillon;
using namespace Zorlin;

TEST(EventListener, CallbacksMayChangeTheListWhileItFires)
{
    EventListener<int> event;
    std::string calls;
    // The addresses serve as keys, so three equal values still name three owners.
    const int first = 0, second = 0, third = 0;
    event.Add(&first, [&](int) {
        event.Remove(&first);
        event.Remove(&second);
        event.Add(&first, [&](int) { calls += "late "; });
        calls += "first ";
    });
    event.Add(&second, [&](int) { calls += "removed "; });
    event.Add(&third, nullptr);
    event.Add(&third, [&](int number) { calls += std::to_string(number) + " "; });

    // The removed second callback and the null one are passed over, and the callback added
    // meanwhile waits for the next call. There it runs after the third owner's, as it was added
    // last.
    event.Fire(1);
    event.Fire(2);
    EXPECT_EQ(calls, "first 1 2 late ");
}

TEST(TimeText, RoundsDownToItsUnits)
{
    // Fractions are cut off: 59.9 is stored slightly below its value, so its milliseconds come out
    // as 899. At the cap, 9223372036854775807 seconds are 2562047788015215 hours and 1807 seconds,
    // hence 30 minutes and 7 seconds.
    const std::tuple<double, const char*, const char*> cases[] = {
        {-3, "0秒", "0:00.000"},
        {NAN, "0秒", "0:00.000"},
        {59.9, "59秒", "0:59.899"},
        {60, "1分", "1:00.000"},
        {61.5, "1分1秒", "1:01.500"},
        {3600, "1時間", "60:00.000"},
        {3725, "1時間2分", "62:05.000"},
        {7199, "1時間59分", "119:59.000"},
        {1e12, "277777777時間46分", "16666666666:40.000"},
        {9.2e18, "2555555555555555時間33分", "153333333333333333:20.000"},
        // Beyond the whole seconds that a 64-bit integer counts, the largest of them is shown as a least.
        {9.3e18, "2562047788015215時間30分以上", "153722867280912930:07.000+"},
        {1e30, "2562047788015215時間30分以上", "153722867280912930:07.000+"},
        {FLT_MAX, "2562047788015215時間30分以上", "153722867280912930:07.000+"},
        {INFINITY, "2562047788015215時間30分以上", "153722867280912930:07.000+"},
    };
    for (const auto& [seconds, duration, timeCode] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(FormatDurationText(seconds), duration);
        EXPECT_EQ(FormatTimeCode(seconds), timeCode);
    }
}

TEST(TimeText, SecondsKeepTheirRoomAtAnyLength)
{
    // 1e9 is still written out in digits, while 1e10 already takes the exponent form.
    for (const auto& [seconds, text] : std::map<double, std::string>{{0, "0.0秒"}, {2.5, "2.5秒"},
             {1e9, "1000000000.0秒"}, {1e10, "1.0e+10秒"}, {1e30, "1.0e+30秒"}, {FLT_MAX, "3.4e+38秒"}})
        EXPECT_EQ(FormatSeconds(seconds), text) << seconds;
}

using Folders = PrivateHome;

TEST_F(Folders, OnlyTheProjectDataAliasCreatesItsFolder)
{
    const String library = Home / "Sprevik";
    EXPECT_EQ(ExpandPathMacros("%SE_LIB%/a|%se_lib%|%BGM_LIB%|%SE_LIB%"),
        library + "/SE/a|%se_lib%|" + library + "/BGM|" + library + "/SE");
    // Must come before the next expansion, which creates the library folder as the parent of
    // ProjectData.
    EXPECT_FALSE(FileSystem::Exists(library));

    EXPECT_EQ(ExpandPathMacros("%PROJ_DATA%/x"), library + "/ProjectData/x");
    EXPECT_TRUE(FileSystem::IsDirectory(library + "/ProjectData"));
}

TEST_F(Folders, ASettingsPathCreatesItsFolderButNotItsFile)
{
    const Path file = GetDockLayoutFilePath();
    EXPECT_EQ(file, Home / ".local/share/Sprevik/doc_status.toml");
    EXPECT_TRUE(FileSystem::IsDirectory(file.GetParent()));
    EXPECT_FALSE(FileSystem::Exists(file));
}

TEST_F(Folders, TheWorkingFolderIsPrivateEvenWhenItsNameIsTaken)
{
    const Path shared = FileSystem::GetTemporaryDirectory() / "Sprevik";
    EXPECT_EQ(GetWorkingFolder(), shared / "Working");
    EXPECT_EQ(std::filesystem::status(shared.c_str()).permissions(), std::filesystem::perms::owner_all);

    // The name must be free first, as creating a link over an existing entry throws.
    FileSystem::RemoveAll(shared);
    std::filesystem::create_directory_symlink(Home.GetPath(), shared.c_str());
    // A link in the folder's place is not followed: the cache folder is used, and no Working
    // appears directly in Home, the link's target.
    EXPECT_EQ(GetWorkingFolder(), Home / ".cache/Sprevik/Working");
    EXPECT_FALSE(FileSystem::Exists(Home / "Working"));
    FileSystem::RemoveAll(shared);
}
