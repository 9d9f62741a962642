#include "Ostrel/Utility/ChaCha8.h"
#include "QuillonLib/App/Content/UserLibrary.h"
#include "QuillonLib/Base/InstalledResourceFiles.h"
#include "QuillonLib/Editor/FailureText.h"
#include "Tests/Drivers/MakePackage/PackageMaker.h"
#include "Tests/Drivers/MakePackage/ZipMaker.h"
#include "Tests/QuillonLib/App/AppTest.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/OpenFileLimit.h"
#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/SmallDisk.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/MemoryStream.h"

#include <cstring>
#include <filesystem>
#include <fmt/ranges.h>
#include <limits>
#include <thread>

using namespace Quillon;
using namespace Zorlin;
using namespace testing;
using Testing::ListTree;
using Testing::MakePackage;
using Testing::MeasurePeakMegabytes;
using Testing::ReadFile;
using Testing::WriteHugeFile;

namespace {

constexpr const char* InvalidContents = "ダウンロードコンテンツのフォーマットが不正です";

class PackageTest : public AppTest {
protected:
    bool install(const String& package, StringRef key = "")
    {
        MemoryStream stream(package.data(), package.size());
        return app().InstallQlnaFile(stream, progress, "label", key);
    }

    static Zorlin::Property::Value recordedPaths()
    {
        return Zorlin::Property::Value::ParseJson(FileSystem::ReadAllBytes(GetInstalledResourcesFilePath()));
    }
};

}

TEST(ChaCha8, GivesThePublishedKeystream)
{
    Ostrel::ChaCha8 cipher({0x61707865, 0x3320646e, 0x79622d32, 0x6b206574});
    std::array<std::uint8_t, 64> bytes{};
    cipher.Process(std::span(bytes).first(5));
    cipher.Process(std::span(bytes).subspan(5));
    EXPECT_EQ(fmt::format("{:02x}", fmt::join(bytes, "")),
        "3e00ef2f895f40d67f5bb8e81f09a5a12c840ec3ce9a7f3b181be188ef711a1e"
        "984ce172b9216f419f445367456d5619314a42a3da86b001387bfdb80e0cfe42");
}

// Published packages depend on every part of this layout.
TEST(ContentPackage, LaysTheCipherOutAsDocumentedAndCarriesItsCounter)
{
    const auto key = ContentPackage::ParseKey("01000000020000000300000004000000050000000600000007000000FF000000");
    String twoBlocks(128, '\0');
    ContentPackage::ApplyCipher({.FirstBlock = 0xFFFFFFFF, .Nonce = {9, 0, 0, 0, 10, 0, 0, 0}}, key, twoBlocks);

    std::array<std::uint8_t, 64> second{};
    Ostrel::ChaCha8({0, 1, 0x65727053, 0x206b6976, 0x746e6f63, 0x73746e65, 1, 2, 3, 4, 5, 6, 7, 255, 9, 10})
        .Process(second);
    EXPECT_EQ(twoBlocks.substr(64), std::string(second.begin(), second.end()));
}

TEST_F(PackageTest, UnpacksRecordsAndReplaces)
{
    EXPECT_TRUE(install(MakePackage({{"SE/z.wav", "old"}, {"contents_name.txt", "set\n"}, {"BGM\\曲\\a.wav", "a"}})));
    EXPECT_EQ(*progress.GetMessage(), "label");
    EXPECT_EQ(progress.GetProgress(), ProgressInfo::Complete);
    EXPECT_TRUE(install(MakePackage({{"SE/", ""}, {"SE/z.wav", "new"}, {"contents_name.txt", "unused"}}), "given"));
    EXPECT_TRUE(install(MakePackage({{"contents_name.txt", "\xFF"}})));

    EXPECT_EQ(ReadFile(inLibrary("SE/z.wav")), "new");
    EXPECT_EQ(ReadFile(inLibrary("BGM/曲/a.wav")), "a");
    EXPECT_THAT(FileSystem::GetFiles(GetDocumentsFolder(), true), SizeIs(2));
    EXPECT_THAT(installedKeys(), ElementsAre("set\n", "quillon_sound_set", "given"));
    EXPECT_EQ(recordedPaths(), List<String>({inLibrary("BGM/曲/a.wav"), inLibrary("SE/"), inLibrary("SE/z.wav")}));
}

// An empty file is a file: installed, recorded, and replacing one that held something; a folder is told by its name.
TEST_F(PackageTest, InstallsAnEmptyFileAsAFile)
{
    EXPECT_TRUE(install(MakePackage({{"SE/full.wav", "x"}})));
    EXPECT_TRUE(install(MakePackage({{"SE/empty.wav", ""}, {"BGM/", ""}, {"SE/full.wav", ""}})));

    for (const char* name : {"SE/empty.wav", "SE/full.wav"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(inLibrary(name).c_str())) << name;
        EXPECT_EQ(ReadFile(inLibrary(name)), "") << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(inLibrary("BGM").c_str()));
    EXPECT_EQ(recordedPaths(), List<String>({inLibrary("BGM/"), inLibrary("SE/empty.wav"), inLibrary("SE/full.wav")}));
}

TEST_F(PackageTest, RefusesDamagedPackages)
{
    const String good = MakePackage({{"SE/a.wav", "a"}});
    for (const std::size_t offset : {0, 4, 8, 16, 48}) {
        String flipped = good;
        flipped[offset] ^= 1;
        EXPECT_FAILURE(install(flipped), InvalidFormatException, InvalidContents) << offset;
        EXPECT_FAILURE(install(good.substr(0, offset)), InvalidFormatException, InvalidContents) << offset;
    }
    EXPECT_THROW(install(Testing::SealPackage("not an archive")), InvalidOperationException);
    EXPECT_FALSE(FileSystem::Exists(GetDocumentsFolder()));
    EXPECT_THAT(installedKeys(), IsEmpty());
}

TEST_F(PackageTest, WritesNothingOutsideTheLibrary)
{
    for (const String& name : List<String>{"../evil", "..\\evil", "SE/../../evil", "SE\\..\\..\\evil", Home / "evil",
             "\\evil", "C:/evil", "C:evil", ""})
        EXPECT_FAILURE(install(MakePackage({{name, "x"}})), InvalidFormatException, InvalidContents) << name;
    EXPECT_THAT(FileSystem::GetFiles(Home.GetPath(), true),
        Each(testing::Property(&Path::GetFileName, Not(HasSubstr("evil")))));
    EXPECT_TRUE(install(MakePackage({{"SE/a..b.wav", "x"}})));
}

// The sizes that an archive claims, in its local header and in its directory, are patched to a lie.
String claimSizes(String zip, std::uint32_t size)
{
    constexpr std::size_t LocalSizeOffset = 22;
    constexpr std::size_t CentralSizeOffset = 24;
    for (const auto& [signature, offset] : {std::pair{"PK\3\4", LocalSizeOffset}, {"PK\1\2", CentralSizeOffset}}) {
        for (auto header = zip.find(signature); header != String::npos; header = zip.find(signature, header + 1))
            std::memcpy(zip.data() + header + offset, &size, sizeof size);
    }
    return zip;
}

TEST_F(PackageTest, RefusesBombsAndLeavesNothingHalfWritten)
{
    constexpr std::uint32_t Gibibyte = 1 << 30;
    const String zeros(4 << 20, '\0');
    const struct {
        String zip;
        StringRef error;
    } cases[] = {
        {claimSizes(Testing::MakeZip({{"SE/big.wav", zeros}}), Gibibyte + 1),
            "素材ファイルが大きすぎます (SE/big.wav)"},
        {claimSizes(Testing::MakeZip(
                        {{"1.wav", zeros}, {"2.wav", zeros}, {"3.wav", zeros}, {"4.wav", zeros}, {"5.wav", zeros}}),
             Gibibyte - 1),
            "素材パッケージの中身が大きすぎます"},
        {claimSizes(Testing::MakeZip({{"SE/big.wav", zeros}}), 1 << 20), "failed to read entry"},
        // The key is read into memory, and is a name.
        {Testing::MakeZip({{"contents_name.txt", String((64 << 10) + 1, 'k')}}), InvalidContents},
    };
    for (const auto& [zip, error] : cases) {
        try {
            install(Testing::SealPackage(zip));
            ADD_FAILURE() << "installed";
        } catch (const std::exception& exception) {
            EXPECT_EQ(StringRef(exception.what()), error);
        }
    }
    EXPECT_THAT(FileSystem::GetFiles(GetDocumentsFolder(), true), IsEmpty());
    EXPECT_THAT(installedKeys(), IsEmpty());
}

TEST_F(PackageTest, RefusesWhatTheDiskCannotHoldBeforeWritingAnything)
{
    FileSystem::CreateDirectories(GetDocumentsFolder());
    Testing::SmallDisk disk(GetDocumentsFolder().ToString());
    if (!disk.IsMounted())
        GTEST_SKIP() << "this user cannot mount a disk in a private namespace";
    // Honest sizes: unpacked one after the other, the first two would fit and the third would not.
    const String third(Testing::SmallDisk::Size / 3, 'x');
    EXPECT_FAILURE(install(MakePackage({{"SE/1.wav", third}, {"SE/2.wav", third}, {"SE/3.wav", third + third}})),
        IOException, "素材をインストールする空き容量が足りません。空き容量を増やしてから、もう一度お試しください。");
    EXPECT_THAT(FileSystem::GetFiles(GetDocumentsFolder(), true), IsEmpty());
    EXPECT_THAT(installedKeys(), IsEmpty());
}

// With no file descriptor left, as under a low `ulimit -n`, the install fails for that reason, and says so: not that
// another program holds the library, or that the place or its rights are wrong. Nothing is written.
TEST_F(PackageTest, AnInstallWithoutFileDescriptorsSaysSo)
{
    if (Testing::ChecksNeedDescriptors)
        GTEST_SKIP() << "the sanitizer's check of each virtual call needs descriptors of its own";
    FileSystem::CreateDirectories(GetDocumentsFolder());
    const String package = MakePackage({{"SE/1.wav", "x"}});
    const Path told = GetDocumentsFolder().GetParent() / "told.txt";
    Testing::ChildProcess child([&] {
        String text;
        try {
            const Testing::NoMoreOpenFiles limit;
            install(package);
        } catch (const std::exception& exception) {
            text = ExplainFailure(exception, {}, "インストールできませんでした。");
        }
        FileSystem::WriteAtomically(told, text);
        return 0;
    });
    ASSERT_EQ(child.Wait(), 0);
    EXPECT_THAT(
        ReadFile(told.ToString()), StartsWith("インストールできませんでした。開いているファイルが多すぎるため、"));
    EXPECT_THAT(FileSystem::GetFiles(GetDocumentsFolder(), true), IsEmpty());
}

// While the uninstaller holds the library, an install is refused in words that name it.
TEST_F(PackageTest, AnInstallWhileTheUninstallerHoldsTheLibraryNamesIt)
{
    FileSystem::CreateDirectories(GetDocumentsFolder());
    const auto uninstallersLock = StagedInstall::LockRoot(GetDocumentsFolder());
    EXPECT_FAILURE(install(MakePackage({{"SE/1.wav", "x"}})), IOException,
        String::Format("ほかの Sprevik が「{}」にインストールしているか、アンインストーラーが使っています。"
                       "終わってから、もう一度お試しください。",
            GetDocumentsFolder()));
    EXPECT_THAT(FileSystem::GetFiles(GetDocumentsFolder(), true), IsEmpty());
}

// With nothing left there by a killed install, a library that cannot be changed is told as read-only, not as a place
// that another program uses or as an unforeseen failure.
TEST_F(PackageTest, AReadOnlyLibraryIsToldAsReadOnly)
{
    FileSystem::CreateDirectories(GetDocumentsFolder());
    Testing::SmallDisk disk(GetDocumentsFolder().ToString());
    if (!disk.IsMounted())
        GTEST_SKIP() << "this user cannot mount a disk in a private namespace";
    ASSERT_TRUE(disk.MakeReadOnly());
    EXPECT_FAILURE(install(MakePackage({{"SE/1.wav", "x"}})), IOException,
        String::Format("「{}」は読み取り専用のため、書き込めません。書き込めるようにしてから、もう一度お試しください。",
            GetDocumentsFolder()));
    EXPECT_THAT(installedKeys(), IsEmpty());
}

// The record is written once the files stand in the library. On a full disk the message says that they do and that the
// disk is full, and the next start with room records them.
TEST_F(PackageTest, AFullDiskAtTheRecordIsNamedAndTheNextStartWithRoomRecordsTheFiles)
{
    Testing::SmallDisk disk(GetUserSettingsFolder().ToString());
    if (!disk.IsMounted())
        GTEST_SKIP() << "this user cannot mount a disk in a private namespace";
    disk.Fill();
    try {
        install(MakePackage({{"SE/a.wav", "a"}}));
        ADD_FAILURE() << "recorded";
    } catch (const UnrecordedContentException& exception) {
        EXPECT_EQ(exception.GetCode(), ENOSPC);
        EXPECT_EQ(StringRef(exception.what()),
            String::Format("コンテンツは「{}」にインストールしましたが、ディスクの空き容量が足りないため、"
                           "インストールしたファイルの記録を保存できませんでした。"
                           "空き容量を増やしてから Sprevik を起動し直すと、記録されます。",
                GetDocumentsFolder().ToNativeString()));
    }
    EXPECT_EQ(ReadFile(inLibrary("SE/a.wav")), "a");
    EXPECT_FALSE(FileSystem::Exists(GetInstalledResourcesFilePath()));

    disk.Free();
    RecoverInterruptedContentInstalls(nullptr);
    EXPECT_EQ(recordedPaths(), List<String>({inLibrary("SE/a.wav")}));
    EXPECT_THAT(FileSystem::GetDirectories(GetDocumentsFolder()), ElementsAre(GetDocumentsFolder() / "SE"));
}

TEST_F(PackageTest, WritesThroughNoLinkInTheLibrary)
{
    const Path outside = Home / "outside";
    writeFile(outside / "victim.wav", "untouched");
    FileSystem::CreateDirectories(GetDocumentsFolder() / "BGM");
    std::filesystem::create_directory_symlink(outside.c_str(), inLibrary("SE"));
    std::filesystem::create_symlink((outside / "victim.wav").c_str(), inLibrary("BGM/a.wav"));

    for (const StringRef name : {"SE/new.wav", "SE/victim.wav", "BGM/a.wav"})
        EXPECT_THROW(install(MakePackage({{name, "planted"}})), FileSystemException) << name;
    EXPECT_EQ(ReadFile((outside / "victim.wav").ToString()), "untouched");
    EXPECT_THAT(FileSystem::GetFiles(outside, false), SizeIs(1));
    EXPECT_TRUE(install(MakePackage({{"BGM/b.wav", "b"}})));
}

// The folders above the library are the user's to arrange; only a link inside it could carry a package elsewhere.
TEST_F(PackageTest, InstallsThroughTheUsersLinksAboveTheLibraryAndThroughNoneInIt)
{
    const Path library = linkDocumentsElsewhere();
    EXPECT_TRUE(install(MakePackage({{"SE/a.wav", "a"}})));
    const String first = inLibrary("SE/a.wav");
    linkHome();
    EXPECT_TRUE(install(MakePackage({{"SE/b.wav", "b"}, {"BGM/曲/c.wav", "c"}})));
    EXPECT_EQ(recordedPaths(), List<String>({first, inLibrary("BGM/曲/c.wav"), inLibrary("SE/b.wav")}));
    // The library's own folder is the user's too.
    const Path moved = Home / "library disk";
    std::filesystem::rename(library.c_str(), moved.c_str());
    std::filesystem::create_directory_symlink(moved.c_str(), library.c_str());
    EXPECT_TRUE(install(MakePackage({{"SE/e.wav", "e"}})));
    for (const StringRef name : {"SE/a.wav", "SE/b.wav", "BGM/曲/c.wav", "SE/e.wav"})
        EXPECT_EQ(ReadFile((moved / name).ToString()), Path(name).GetFileNameWithoutExtension()) << name;

    const Path outside = Home / "outside";
    FileSystem::CreateDirectories(outside);
    std::filesystem::create_directory_symlink(outside.c_str(), inLibrary("BGM/曲/linked"));
    EXPECT_THROW(install(MakePackage({{"BGM/曲/linked/d.wav", "d"}})), FileSystemException);
    EXPECT_THAT(FileSystem::GetFiles(outside, true), IsEmpty());
}

// One refused entry refuses the whole package, wherever it lies in the archive.
TEST_F(PackageTest, ARefusedPackageLeavesTheLibraryAndItsRecordAsTheyWere)
{
    EXPECT_TRUE(install(MakePackage({{"BGM/old.wav", "old"}, {"contents_name.txt", "first"}})));
    writeFile(inLibrary("SE"), "a file in the folder's place");
    FileSystem::CreateDirectories(inLibrary("BGM/folder.wav"));
    const auto files = FileSystem::GetFiles(GetDocumentsFolder(), true);
    const String record = FileSystem::ReadAllBytes(GetInstalledResourcesFilePath());

    const struct {
        StringRef refused;
        String content;
    } cases[] = {{"SE/a.wav", "a"}, {"SE/", ""}, {"BGM/folder.wav", "b"}, {"../evil.wav", "c"},
        {"contents_name.txt", String((64 << 10) + 1, 'k')}};
    for (const auto& [refused, content] : cases) {
        for (const bool isFirst : {true, false}) {
            Testing::PackageEntries entries{{"BGM/old.wav", "new"}, {"BGM/曲/b.wav", "b"}};
            entries.emplace(isFirst ? entries.begin() : entries.end(), refused, content);
            EXPECT_THROW(install(MakePackage(entries)), std::exception) << refused;
            EXPECT_EQ(FileSystem::GetFiles(GetDocumentsFolder(), true), files) << refused;
            EXPECT_EQ(FileSystem::GetDirectories(GetDocumentsFolder()).Count(), 1) << refused;
            EXPECT_EQ(ReadFile(inLibrary("BGM/old.wav")), "old");
            EXPECT_EQ(FileSystem::ReadAllBytes(GetInstalledResourcesFilePath()), record);
            EXPECT_THAT(installedKeys(), ElementsAre("first"));
        }
    }
}

// The last move into place fails, as on a failing disk, when the others have been made, one of them over a file.
TEST_F(PackageTest, AFailedMoveIntoPlaceLeavesTheLibraryItsRecordAndTheKeysAsTheyWere)
{
    EXPECT_TRUE(install(MakePackage({{"BGM/old.wav", "old"}, {"contents_name.txt", "first"}})));
    const auto files = FileSystem::GetFiles(GetDocumentsFolder(), true);
    const String record = FileSystem::ReadAllBytes(GetInstalledResourcesFilePath());

    // The plan, SE/新/a.wav, BGM/old.wav aside, the new BGM/old.wav, then BGM/b.wav fails.
    const Testing::RenameFault fault(GetDocumentsFolder().ToString(), 5);
    EXPECT_THROW(install(MakePackage({{"SE/新/a.wav", "a"}, {"BGM/old.wav", "new"}, {"BGM/b.wav", "b"},
                     {"contents_name.txt", "second"}})),
        FileSystemException);
    EXPECT_TRUE(fault.HasFailed());
    EXPECT_EQ(FileSystem::GetFiles(GetDocumentsFolder(), true), files);
    EXPECT_THAT(FileSystem::GetDirectories(GetDocumentsFolder()), ElementsAre(inLibrary("BGM")));
    EXPECT_EQ(ReadFile(inLibrary("BGM/old.wav")), "old");
    EXPECT_EQ(FileSystem::ReadAllBytes(GetInstalledResourcesFilePath()), record);
    EXPECT_THAT(installedKeys(), ElementsAre("first"));
}

// An install whose record cannot be written keeps the note that holds it, so that the next start writes the record and
// leaves no file in the library that the uninstaller would not know of.
TEST_F(PackageTest, ARecordThatCannotBeWrittenIsWrittenByTheNextStart)
{
    ASSERT_TRUE(FileSystem::CreateDirectories(GetInstalledResourcesFilePath()));
    // In a program that then ends, since a note stays with its program until the next start.
    bool hasFailed = false;
    ASSERT_TRUE(Testing::RunInKilledChild([&] {
        try {
            install(MakePackage({{"BGM/a.wav", "a"}, {"contents_name.txt", "first"}}));
        } catch (const IOException&) {
            hasFailed = true;
        }
        FileSystem::WriteAtomically(Home / "told", hasFailed ? "failed" : "done");
    }));
    EXPECT_EQ(ReadFile(Home / "told"), "failed");
    EXPECT_EQ(ReadFile(inLibrary("BGM/a.wav")), "a");

    FileSystem::RemoveAll(GetInstalledResourcesFilePath());
    app().GetPreferences().Load();
    UserLibrary::RecoverInterruptedInstalls(app().GetPreferences());
    EXPECT_EQ(recordedPaths(), List<String>({inLibrary("BGM/a.wav")}));
    EXPECT_THAT(installedKeys(), ElementsAre("first"));
    EXPECT_THAT(FileSystem::GetDirectories(GetDocumentsFolder()), ElementsAre(inLibrary("BGM")));
}

// A package of which half replaces an earlier one's files, or the first one, killed at each rename that it makes in
// the home folder, and after the last: the next start finds the library, its record and the installed keys as they
// were, or, once every file had been moved into place, as the whole install leaves them. Nothing that it added is
// left, not even the library's folder, nor anything unrecorded: neither the key that a download gives, nor one that a
// recovery on a worker hands to the GUI thread, which is killed too before it takes the key in.
TEST_F(PackageTest, AKilledInstallIsFoundAllOldOrAllNewWithItsRecordAndKey)
{
    const String first = MakePackage({{"SE/a.wav", "a1"}, {"SE/b.wav", "b1"}, {"contents_name.txt", "first"}});
    const String second = MakePackage({{"SE/a.wav", "a2"}, {"BGM/c.wav", "c"}, {"SE/b.wav", "b2"}, {"SE/新/d.wav", "d"},
        {"contents_name.txt", "second"}});
    const auto installFirst = [&](bool isThere) {
        Exit();
        for (const Path& path : {GetDocumentsFolder(), GetInstalledResourcesFilePath(), GetSettingFilePath()})
            FileSystem::RemoveAll(path);
        SetUp();
        if (isThere) {
            EXPECT_TRUE(install(first));
        }
    };
    // What a start would find on the disk.
    const auto readState = [] {
        Preferences stored;
        stored.Load();
        const bool isThere = FileSystem::Exists(GetDocumentsFolder());
        return std::tuple(isThere ? ListTree(GetDocumentsFolder().ToString()) : std::map<std::string, std::string>(),
            FileSystem::Exists(GetInstalledResourcesFilePath()) ? ReadFile(GetInstalledResourcesFilePath().ToString())
                                                                : "",
            stored.GetInstalledResourceKeys(), isThere, FileSystem::Exists(GetDocumentsFolder().GetParent()));
    };
    const struct {
        bool isFirstThere;
        StringRef downloadsKey;
    } cases[] = {{true, ""}, {true, "download"}, {false, ""}};
    for (const auto& [isFirstThere, downloadsKey] : cases) {
        installFirst(isFirstThere);
        const auto allOld = readState();
        int renames = 0;
        {
            const Testing::RenameFault counter(Home.GetPath(), std::numeric_limits<int>::max());
            EXPECT_TRUE(install(second, downloadsKey));
            renames = counter.GetCount();
        }
        const auto allNew = readState();
        ASSERT_NE(allNew, allOld);
        EXPECT_THAT(std::get<2>(allNew), Contains(downloadsKey.IsEmpty() ? "second" : downloadsKey));

        bool wasNew = false;
        for (int killed = 1; killed <= renames + 1; ++killed) {
            installFirst(isFirstThere);
            ASSERT_TRUE(Testing::RunInKilledChild([&] {
                const Testing::RenameFault fault(Home.GetPath(), killed, Testing::RenameFault::KillsTheProcess);
                install(second, downloadsKey);
            }));

            // As the next start reads the settings, then recovers on a worker, as before a download.
            app().GetPreferences().Load();
            std::thread([] { UserLibrary::RecoverInterruptedInstalls(app().GetPreferences()); }).join();
            const auto found = readState();
            GUI::Application::ProcessAsyncCalls();
            const bool isNew = found == allNew;
            // Once every file is in place the install stands, killed at any later step too.
            EXPECT_FALSE(wasNew && !isNew) << killed << downloadsKey;
            if (!isNew) {
                EXPECT_EQ(found, allOld) << killed << downloadsKey;
            }
            wasNew = isNew;
        }
        EXPECT_TRUE(wasNew) << downloadsKey;
    }
}

TEST_F(PackageTest, CancelRecordsNothing)
{
    progress.Cancel();
    EXPECT_FALSE(install(MakePackage({{"SE/a.wav", "a"}})));
    EXPECT_FALSE(FileSystem::Exists(GetDocumentsFolder()));
    EXPECT_THAT(installedKeys(), IsEmpty());
}

TEST_F(PackageTest, TakesTheCipherKeyFromTheSettings)
{
    const String key(64, '7');
    const String package = MakePackage({{"SE/a.wav", "a"}}, key);
    EXPECT_FAILURE(install(package), InvalidFormatException, InvalidContents);
    app().GetPreferences().SetAtStart("ContentPackageKey", "77");
    EXPECT_FAILURE(install(package), InvalidFormatException, "ContentPackageKey must be 64 hexadecimal digits");
    app().GetPreferences().SetAtStart("ContentPackageKey", key);
    EXPECT_TRUE(install(package));
}

TEST_F(PackageTest, CopiesTheShippedSoundsUntilAllHaveArrivedAndThenNeverAgain)
{
    const std::string usersOwn = inLibrary("SE/基本/ポン.wav");
    writeFile(usersOwn, "mine");
    writeFile(inLibrary("BGM"), "a file in the folder's place");
    app().InstallEmbeddedResource();
    EXPECT_THAT(installedKeys(), IsEmpty());

    FileSystem::RemoveFile(inLibrary("BGM"));
    app().InstallEmbeddedResource();
    EXPECT_THAT(installedKeys(), ElementsAre("EmbeddedSoundResource1"));
    EXPECT_THAT(FileSystem::GetFiles(GetDocumentsFolder(), true),
        SizeIs(FileSystem::GetFiles(Testing::GetBuiltPath("sound"), true).size()));
    EXPECT_EQ(ReadFile(usersOwn), "mine");
    EXPECT_EQ(recordedPaths().ToJsonString(), "[]");

    FileSystem::RemoveFile(usersOwn);
    app().InstallEmbeddedResource();
    EXPECT_FALSE(FileSystem::Exists(usersOwn));
}

// A package of any size is refused without holding it in memory.
TEST_F(PackageTest, ReadsALargePackageFromItsFileInLittleMemory)
{
    constexpr std::uint64_t Size = 384 << 20;
    const Path file = Home / "large.qlna";
    WriteHugeFile(file.ToString(), "QLNA", Size);
    FileStream package(file, FileMode::Read);
    EXPECT_LT(MeasurePeakMegabytes([&] {
        EXPECT_FAILURE(app().InstallQlnaFile(package, progress, "label", ""), InvalidFormatException, InvalidContents);
    }),
        32);
}
