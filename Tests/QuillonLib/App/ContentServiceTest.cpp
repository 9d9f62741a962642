/*
 * Tests how the application fetches content lists, packages and update notices over HTTPS, and
 * what it keeps or tells the user when a step fails. A test puts responses into the fixture's
 * files map, calls app(), then looks at the library folder, the installed keys, the progress
 * message or the failure texts. onRequest runs while the server handles a request, so a test can
 * observe or cancel a download under way. The two checks that report through callbacks work in the
 * background, so finishBackgroundWork() has to run before their result is read.
 */
#include "Tests/Drivers/MakePackage/PackageMaker.h"
#include "Tests/QuillonLib/App/AppTest.h"
#include "Tests/Support/App/SprevikDriver.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/SmallDisk.h"
#include "Tests/Support/Net/FileServer.h"
#include "ZorlinCore/Files/MemoryStream.h"

using namespace Quillon;
using namespace Zorlin;
using namespace testing;
using Testing::MakePackage;

namespace {

// These must match the paths that the application asks for under its host: a path with no entry in
// files is answered with 404.
constexpr const char* ListPath = "/sprevik/setup/resource.json";
constexpr const char* UpdatePath = "/sprevik/setup/update.json";

// The application with a real HTTPS server on loopback as its content service.
class ServiceTest : public AppTest, public Testing::FileServer {
protected:
    String getHost() const override { return GetOrigin(); }

    // Serves a package that holds SE/<key>.wav.
    DownloadResourceInfo publish(const String& key)
    {
        // The query is part of the map key: publish("a") registers "/a?v=1", so a download that
        // dropped "?v=1" would find nothing.
        files["/" + key + "?v=1"] = MakePackage({{"SE/" + key + ".wav", key}});
        return {key, getHost() + "/" + key + "?v=1"};
    }

    // The hidden folders that a download waits in, in the library or in the nearest folder above it that exists.
    static List<String> listDownloads()
    {
        // Before the first install the library folder may not exist, and a download then waits
        // further up, so the search climbs to the first folder that is there.
        Path folder = GetDocumentsFolder();
        while (!FileSystem::Exists(folder))
            folder = folder.GetParent();
        List<String> names;
        for (const Path& entry : FileSystem::GetDirectories(folder)) {
            if (entry.GetFileName().starts_with(".downloading-"))
                names.Add(entry.GetFileName());
        }
        return names;
    }

    static List<String> listEffects()
    {
        List<String> names;
        for (const Path& file : FileSystem::GetFiles(GetSeLibraryFolder()))
            names.Add(file.GetFileNameWithoutExtension());
        return names;
    }
};

}

TEST_F(ServiceTest, OffersOnlyWhatIsValidAndNotInstalled)
{
    app().GetPreferences().AddInstalledResourceKey("have");
    // An empty result means that the callback was never called, which differs from a call with an
    // empty list.
    const auto check = [&](const char* list) {
        files[ListPath] = list;
        std::optional<QuillonApplication::ResourceList> offered;
        app().CheckDownloadResource([&](const auto& items) { offered = items; });
        finishBackgroundWork();
        return offered;
    };

    // Only "b" and "a" survive, in the order of the list: the others are not an object, already
    // installed, without a URL, without a key, or keyed by a number. The unknown member "more"
    // does no harm.
    EXPECT_THAT(check(R"([{"key":"b","url":"1"}, 5, {"key":"have","url":"2"}, {"key":"c","url":""}, {"url":"3"},
                          {"key":7,"url":"4"}, {"key":"a","url":"5","more":1}])"),
        Optional(ElementsAre(FieldsAre("b", "1"), FieldsAre("a", "5"))));
    // An object instead of an array, text that is not JSON, and a list with nothing left after
    // filtering must all stay silent.
    for (const char* list : {R"({"key":"a","url":"1"})", "<html>", R"([{"key":"have","url":"2"}])"})
        EXPECT_FALSE(check(list)) << list;
    // The server still holds the last list of the loop. With no installed keys passed in, "have"
    // is returned, so the filter works on the argument and not on the stored settings.
    EXPECT_THAT(app().GetResourceList({}), ElementsAre(FieldsAre("have", "2")));

    // Keys stored with the wrong type must not bring the check down.
    app().GetPreferences().Settings["InstalledResourceKeys"] = List<float>{1};
    EXPECT_FALSE(check("[]"));
}

TEST_F(ServiceTest, NamesRefusalsAndDistrustsAnUnknownCertificate)
{
    // Nothing has been put into files yet, so both requests meet a 404.
    EXPECT_FAILURE(
        app().GetResourceList({}), InvalidOperationException, "コンテンツリストの取得に失敗しました: Status: 404");
    EXPECT_FAILURE(app().GetUpdateInfo(), InvalidOperationException, "更新情報の取得に失敗しました: Status: 404");
    files[UpdatePath] = R"({"ver":2})";
    EXPECT_FAILURE(app().GetUpdateInfo(), InvalidFormatException, "Failed to parse version number");

    // Trust now rests on a certificate that the server does not present, so the request fails
    // although update.json is still served. This stays last because it would fail later requests
    // too.
    setenv("SSL_CERT_FILE", Testing::WriteCertificate(Home / "other.pem", "localhost", 3600).c_str(), true);
    EXPECT_FAILURE(app().GetUpdateInfo(), InvalidOperationException, "認証サーバーとの接続に失敗しました。: Error: 5");
}

TEST_F(ServiceTest, DownloadsAndInstallsEveryItem)
{
    EXPECT_EQ(app().DownloadResource(progress, {publish("a"), publish("b")}), DownloadResult::Completed);
    EXPECT_EQ(*progress.GetMessage(), "コンテンツをインストール中... [2/2]");
    EXPECT_THAT(listEffects(), ElementsAre("a", "b"));
    // publish() packs no contents_name.txt, and "quillon_sound_set" is recorded once for both
    // packages, beside each item's own key.
    EXPECT_THAT(installedKeys(), ElementsAre("quillon_sound_set", "a", "b"));
}

TEST_F(ServiceTest, DownloadsThroughTheUsersLinksAboveTheLibrary)
{
    const Path library = linkDocumentsElsewhere();
    EXPECT_EQ(app().DownloadResource(progress, {publish("a")}), DownloadResult::Completed);
    // The second link is added between the downloads, so the library is reached by a different
    // route while it already holds a file.
    linkHome();
    EXPECT_EQ(app().DownloadResource(progress, {publish("b")}), DownloadResult::Completed);
    EXPECT_THAT(FileSystem::GetFiles(library / "SE"), ElementsAre(library / "SE/a.wav", library / "SE/b.wav"));
    EXPECT_THAT(listDownloads(), IsEmpty());
}

// So that a package of any size costs little memory, and a failure leaves nothing.
TEST_F(ServiceTest, APackageIsDownloadedIntoAFileOnTheLibrarysDiskThatGoesAfterwards)
{
    List<int> waiting;
    // Counts the waiting folders at the moment of each request: one each time shows that the
    // folder exists before the transfer starts and that the first item's does not pile up.
    onRequest = [&](const std::string&) { waiting.Add(listDownloads().Count()); };
    files["/damaged"] = "QLNA";
    EXPECT_EQ(app().DownloadResource(progress, {publish("a"), {"d", getHost() + "/damaged"}}), DownloadResult::Failed);
    EXPECT_THAT(waiting, ElementsAre(1, 1));
    EXPECT_THAT(listDownloads(), IsEmpty());
    EXPECT_THAT(listEffects(), ElementsAre("a"));
}

// The download waits in a hidden folder beside those of installs, and clears away what ended processes left there;
// first, a killed install's must be brought back to what it had found.
TEST_F(ServiceTest, ADownloadAfterAKilledInstallFindsTheLibraryAsItWas)
{
    EXPECT_EQ(app().DownloadResource(progress, {publish("a")}), DownloadResult::Completed);
    ASSERT_TRUE(Testing::RunInKilledChild([&] {
        const String package = MakePackage({{"SE/a.wav", "new"}, {"SE/x.wav", "x"}});
        MemoryStream stream(package.data(), package.size());
        // The plan, SE/a.wav aside, then the new one.
        const Testing::RenameFault fault(GetDocumentsFolder().ToString(), 3, Testing::RenameFault::KillsTheProcess);
        app().InstallQlnaFile(stream, progress, "label", "");
    }));

    EXPECT_EQ(app().DownloadResource(progress, {publish("b")}), DownloadResult::Completed);
    // No "x" here, and the old content of a.wav below: the killed install was undone before "b"
    // was installed.
    EXPECT_THAT(listEffects(), ElementsAre("a", "b"));
    EXPECT_EQ(Testing::ReadFile((GetSeLibraryFolder() / "a.wav").ToString()), "a");
}

TEST_F(ServiceTest, AFailedItemFailsTheDownloadButNotTheItemsAfterIt)
{
    files["/damaged"] = "QLNA";
    for (const String& url : {getHost() + "/missing", getHost() + "/damaged", getHost(), String("ftp://localhost/a")}) {
        // Clears the last round's good.wav, so that the one found below was installed in this
        // round.
        FileSystem::RemoveAll(GetSeLibraryFolder());
        EXPECT_EQ(app().DownloadResource(progress, {{url, url}, publish("good")}), DownloadResult::Failed) << url;
        EXPECT_THAT(listEffects(), ElementsAre("good"));
        // The key of a failed item is recorded as well, and a recorded key is no longer offered by
        // CheckDownloadResource.
        EXPECT_THAT(installedKeys(), Contains(url));
    }
}

// The network is fine then: what stopped is the disk, which the user can free.
TEST_F(ServiceTest, AFullDiskDuringADownloadIsToldAsAFullDisk)
{
    FileSystem::CreateDirectories(GetDocumentsFolder());
    Testing::SmallDisk disk(GetDocumentsFolder().ToString());
    if (!disk.IsMounted())
        GTEST_SKIP() << "this user cannot mount a disk in a private namespace";
    // Twice the size of the whole disk, so the transfer itself runs out of room, before any
    // install.
    files["/big"] = String(2 * Testing::SmallDisk::Size, 'x');
    const String url = getHost() + "/big";
    List<String> failures;
    EXPECT_EQ(app().DownloadResource(progress, {{"big", url}}, &failures), DownloadResult::Failed);
    ASSERT_THAT(failures, SizeIs(1));
    EXPECT_THAT(failures[0],
        StartsWith("「" + url + "」からコンテンツをダウンロードできませんでした。ディスクの空き容量が足りません。"));
    EXPECT_THAT(failures[0], Not(HasSubstr("ネットワーク")));
    EXPECT_THAT(listDownloads(), IsEmpty());

    // The contrast: a path that is not served does lead to the advice about the network.
    List<String> unreached;
    EXPECT_EQ(app().DownloadResource(progress, {{"gone", getHost() + "/gone"}}, &unreached), DownloadResult::Failed);
    EXPECT_THAT(unreached, ElementsAre(HasSubstr("ネットワークの接続を確かめてから")));
}

TEST_F(ServiceTest, CancelStopsTheTransferAndIsNoFailure)
{
    // Cancels while "/b?v=1" is being requested, so "a" is already installed and the message stays
    // at the second of three items.
    onRequest = [&](const std::string& target) {
        if (target.starts_with("/b"))
            progress.Cancel();
    };
    EXPECT_EQ(app().DownloadResource(progress, {publish("a"), publish("b"), publish("c")}), DownloadResult::Canceled);
    EXPECT_EQ(*progress.GetMessage(), "コンテンツをダウンロード中... [2/3]");
    EXPECT_THAT(listEffects(), ElementsAre("a"));
    // Cancelling records the keys of all three items, even "c", whose turn never came.
    EXPECT_THAT(installedKeys(), IsSupersetOf({"a", "b", "c"}));
}

TEST_F(ServiceTest, AnnouncesOnlyANewerVersionThatHasAPage)
{
    const auto check = [&](const char* update) {
        files[UpdatePath] = update;
        std::optional<UpdateInfo> announced;
        app().CheckUpdate([&](const UpdateInfo& info) { announced = info; });
        finishBackgroundWork();
        return announced;
    };
    EXPECT_THAT(check(R"({"ver":"1.0.2.12","url":"page"})"), Optional(FieldsAre("1.0.2.12", 10002120, "page")));
    // Version "2" is newer but has no page; the others are not newer, lack a version or give it as
    // a number, or are no JSON object.
    for (const char* update : {R"({"ver":"1.0.2.11","url":"page"})", R"({"ver":"1.0.2.10","url":"page"})",
             R"({"ver":"2"})", R"({"url":"page"})", R"({"ver":2,"url":"page"})", "[]", "<html>"})
        EXPECT_FALSE(check(update)) << update;
}

TEST_F(ServiceTest, HelpLeadsToTheService)
{
    EXPECT_EQ(app().GetManualAddress(), getHost() + "/sprevik/manual/");
    EXPECT_EQ(app().GetSupportAddress(), getHost() + "/support/");
}

// Uses the plain AppTest, whose host is not replaced by the server's origin.
TEST_F(AppTest, WithoutAServiceChecksAreSilentAndHelpIsShipped)
{
    app().CheckUpdate([](const auto&) { ADD_FAILURE(); });
    app().CheckDownloadResource([](const auto&) { ADD_FAILURE(); });
    // Waits for the background work, so that a late callback would still fail this test.
    finishBackgroundWork();
    EXPECT_EQ(Testing::ReadProgramLogs(), "");
    EXPECT_TRUE(FileSystem::IsFile(app().GetManualAddress()));
    EXPECT_TRUE(FileSystem::IsFile(app().GetSupportAddress()));
}
