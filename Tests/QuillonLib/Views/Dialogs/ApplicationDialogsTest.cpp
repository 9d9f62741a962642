/*
 * Opens the preferences, version and system information dialogs and works them as a user does,
 * through clicks, typed text and answered message boxes. What a dialog does is read back from the
 * stored settings, the clipboard, the record of opened paths or the text of a box. Several tests
 * change the process around the dialog first, such as its environment, the folders on disk or a
 * local server, and this has to happen before the button that depends on it is clicked.
 */
#include "QuillonLib/App/SystemInfo.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Views/Dialogs/PreferencesDialog.h"
#include "QuillonLib/Views/Dialogs/SystemInfoDialog.h"
#include "QuillonLib/Views/Dialogs/VersionDialog.h"
#include "Tests/Drivers/MakePackage/PackageMaker.h"
#include "Tests/QuillonLib/Views/Dialogs/DialogTest.h"
#include "Tests/Support/Net/Certificate.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/NumInput.h"
#include "ZorlinGUI/Native/Clipboard.h"

#include <functional>
#include <gmock/gmock.h>
#include <httplib.h>

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using namespace testing;

using PreferencesDialogTest = Testing::DialogTest;
using AboutDialogsTest = Testing::DialogTest;

// The order matters only to the test of emptied boxes, which leaves each box for the one after it.
constexpr StringRef NumberBoxes[]{"bgmDelayBox", "blankWaitBox", "insertWaitBox", "slideStartBox", "slideEndBox",
    "minIntervalBox", "clickTimeBox", "historyCountBox"};

TEST_F(PreferencesDialogTest, StoresNothingUntilAFieldChanges)
{
    // A stored value below the range is shown as 0 but stays -3 in the settings: opening the
    // dialog alone writes nothing back.
    preferences().Settings["DefaultBgmDelay"] = -3.f;
    const Property::Value before = preferences().Settings;
    SaveScreenshot(*open<PreferencesDialog>(), "PreferencesDialog");
    EXPECT_EQ(Find<NumInput>("bgmDelayBox")->GetValue(), 0);
    EXPECT_EQ(Find<NumInput>("clickTimeBox")->GetValue(), 0.03f);
    EXPECT_EQ(preferences().Settings, before);

    // Each case gives the box, the text typed, the key of the setting and the value stored.
    // Numbers below the range are raised to its lower end, so -1 becomes 0 for a wait and 0
    // becomes 1 for the history. 2147483520 is 2^31 - 128, the largest float that still fits in an
    // int, so it must come through unchanged.
    const std::tuple<StringRef, StringRef, StringRef, Property::Value> cases[]{
        {"bgmDelayBox", "2", "DefaultBgmDelay", 2.f},
        // A time has no bound above, so this is a number in range.
        {"bgmDelayBox", "99999999999999999999", "DefaultBgmDelay", 1e20f},
        {"blankWaitBox", "-1", "DefaultBlankWaitTime", 0.f},
        {"insertWaitBox", "3", "DefaultInsertWaitTime", 3.f},
        {"slideStartBox", "4", "DefaultSlideStartMaring", 4.f},
        {"slideEndBox", "5", "DefaultSlideEndMargin", 5.f},
        {"minIntervalBox", "6", "PreviewCaptureMinInterval", 6.f},
        {"clickTimeBox", "0.125", "EstimatedCaptureClickTime", 0.125f},
        {"historyCountBox", "0", "RecentAudioItemMaxCount", 1},
        {"historyCountBox", "2147483520", "RecentAudioItemMaxCount", 2147483520},
    };
    for (const auto& [field, text, key, stored] : cases) {
        // The newline ends the entry as Enter does, and the value is stored then.
        enter(field, text + "\n");
        EXPECT_EQ(preferences().Settings[key], stored) << key;
    }
    // The box still shows its last entry after the other boxes were used. The text is read as a
    // number, so the way it is written out does not matter.
    EXPECT_EQ(std::stof(Find<NumInput>("bgmDelayBox")->GetArea().GetFieldText(0)), 1e20f)
        << "the time shown is the one kept";
    click("usePreviewVideoCheckBox");
    EXPECT_TRUE(preferences().GetIsSlideListImageUsePreviewVideo());
}

// The count of the history is an int, which cannot hold the last one.
TEST_F(PreferencesDialogTest, NumberBoxesRefuseWhatIsNoNumberInRangeAndShowTheValueKept)
{
    open<PreferencesDialog>();
    const Property::Value before = preferences().Settings;
    enum class Way { Typed, Pasted };
    // One text is too large for a float, one is empty, one has no digits, one has a character
    // after the number and one breaks off inside the exponent. None may be read in part: "3秒" must
    // not become 3.
    const std::pair<Way, StringRef> texts[]{
        {Way::Typed, "1e400"}, {Way::Typed, ""}, {Way::Pasted, "abc"}, {Way::Pasted, "3秒"}, {Way::Typed, "1e+"}};
    for (const StringRef box : NumberBoxes) {
        const auto input = Find<NumInput>(box);
        // Taken once before the tries, so a box that drifts after any of them is noticed.
        const String shown = input->GetArea().GetFieldText(0);
        for (const auto& [way, text] : texts) {
            if (way == Way::Typed) {
                enter(box, text);
            } else {
                Clipboard::SetText(text);
                // Entering nothing focuses and empties the box, so that the pasted text is all it
                // holds.
                enter(box, "");
                PressKeys("Ctrl+V");
            }
            PressKeys("Enter");
            EXPECT_EQ(input->GetArea().GetFieldText(0), shown) << box << " " << text;
        }
    }
    // The same digits are accepted as a time. Here they are refused, not lowered to the largest
    // int, and the box goes back to 15.
    enter("historyCountBox", "99999999999999999999\n");
    EXPECT_EQ(Find<NumInput>("historyCountBox")->GetArea().GetFieldText(0), "15");
    EXPECT_EQ(preferences().Settings, before);
}

// However the reading ends, by Enter, by Tab or by the focus going to another box, an emptied box keeps its value.
TEST_F(PreferencesDialogTest, AnEmptiedNumberBoxKeepsItsValueHoweverItIsLeft)
{
    open<PreferencesDialog>();
    const Property::Value before = preferences().Settings;
    // Each way gets the name of another box to go to. Enter needs none and ignores it.
    const std::pair<StringRef, std::function<void(StringRef other)>> ways[]{
        {"Enter", [this](StringRef) { PressKeys("Enter"); }},
        {"Tab",
            [this](StringRef other) {
                // Tab goes first, so the box is left by the key and not by the click.
                PressKeys("Tab");
                click(other);
            }},
        {"another box", [this](StringRef other) { click(other); }},
    };
    for (std::size_t index = 0; index < std::size(NumberBoxes); ++index) {
        const StringRef box = NumberBoxes[index];
        // The remainder leads the last box back to the first: with eight boxes, index 7 gives 8 %
        // 8 = 0. A box is therefore never its own neighbour.
        const StringRef other = NumberBoxes[(index + 1) % std::size(NumberBoxes)];
        const auto input = Find<NumInput>(box);
        const String shown = input->GetArea().GetFieldText(0);
        const float value = input->GetValue();
        for (const auto& [way, leave] : ways) {
            enter(box, "");
            // Without this check, a box that was never emptied would pass the comparisons below.
            ASSERT_EQ(input->GetArea().GetFieldText(0), "") << box;
            leave(other);
            EXPECT_EQ(input->GetArea().GetFieldText(0), shown) << box << " left by " << way;
            EXPECT_EQ(input->GetValue(), value) << box << " left by " << way;
        }
    }
    EXPECT_EQ(preferences().Settings, before);
}

// The application is running here without a ContentsHost; the download test further down restarts
// it with one.
TEST_F(PreferencesDialogTest, WithoutAContentHostTheDownloadIsDisabledAndSaysWhy)
{
    open<PreferencesDialog>();
    const auto button = Find<Button>("redownloadSoundResourceButton");
    EXPECT_FALSE(button->IsEnable());
    EXPECT_THAT(button->toolTipText, HasSubstr("ダウンロード元が設定されていない"));
}

TEST_F(PreferencesDialogTest, OpensAndReloadsTheSoundFolders)
{
    const Path opened = InstallViewer(folder);
    OpenProject({{}});
    AddEffect("bell.wav");
    AddMusic("tune.wav");
    open<PreferencesDialog>();

    click("seFolderButton");
    EXPECT_TRUE(WasOpened(opened, GetSeLibraryFolder()));
    click("bgmFolderButton");
    EXPECT_TRUE(WasOpened(opened, GetBgmLibraryFolder()));
    EXPECT_THAT(clickAndAnswer(*Find("reloadButton")), StartsWith("音声フォルダーの再読み込みを開始しました。"));
    // The message only says that the reload has started, so the effect is waited for and not
    // expected at once.
    EXPECT_TRUE(PumpUntil([&] { return editor->GetSeItems().Count() == 1; }));
}

TEST_F(PreferencesDialogTest, AFolderThatCannotBeOpenedIsNamedWithTheReason)
{
    InstallViewer(folder);
    // Only the music folder is made. The effects folder is missing on disk, so the two buttons
    // fail for different reasons although neither has a launcher.
    FileSystem::CreateDirectories(GetBgmLibraryFolder());
    WithoutLauncher([&] {
        open<PreferencesDialog>();
        const std::tuple<StringRef, Path, StringRef> buttons[]{
            {"seFolderButton", GetSeLibraryFolder(), "その場所にファイルもフォルダーもありません。"},
            {"bgmFolderButton", GetBgmLibraryFolder(), "開くためのプログラムがこのデスクトップにないか"},
        };
        for (const auto& [button, shown, reason] : buttons)
            EXPECT_THAT(
                clickAndAnswer(*Find(button)), StartsWith("「" + shown.ToString() + "」を開けませんでした。" + reason));
    });
}

// A local HTTPS server plays through five replies in order, so that one dialog meets a failed
// list, a failed package and at last a good download.
TEST_F(PreferencesDialogTest, DownloadsInstalledContentAgainAndReportsEveryFailure)
{
    // One file serves as both certificate and private key of the server. SSL_CERT_FILE makes
    // OpenSSL accept it, and is set before the first connection.
    const Path certificate = Testing::WriteCertificate(folder / "server.pem", "localhost", 3600);
    setenv("SSL_CERT_FILE", certificate.c_str(), true);
    httplib::SSLServer server(certificate.c_str(), certificate.c_str());
    // Binding comes before the replies are built, because they contain the port that it returns.
    const String host = String::Format("https://localhost:{}", server.bind_to_any_port("127.0.0.1"));
    // A try takes one request if the list fails, otherwise two: the list and then the package it
    // names. The first try uses the empty reply, the second the next two, the third the last two.
    const std::string responses[]{
        "",
        R"([{"key":"set","url":")" + host + R"(/set"}])",
        "no package",
        R"([{"key":"set","url":")" + host + R"(/set"}])",
        Testing::MakePackage({{"SE/new.wav", "sound"}}),
    };
    // Atomic, because the server counts on its own threads while the test reads.
    std::atomic<std::size_t> requestCount = 0;
    server.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        response.body = responses[requestCount++ % std::size(responses)];
        // An empty reply stands for a list that is not there.
        response.status = response.body.empty() ? 404 : 200;
    });
    const std::jthread listener([&] { server.listen_after_bind(); });
    // Declared after the listener, so it is destroyed first: the server stops, and the thread can
    // then be joined. In the other order the join would wait forever, also when an assertion ends
    // the test early.
    const ScopeGuard stop([&] { server.stop(); });
    ASSERT_TRUE(PumpUntil([&] { return server.is_running(); }));

    // The host is given at the start of the application, so it is started anew. The project and
    // the installed key come after that, as they belong to the new run.
    Exit();
    Init({.Name = "Sprevik", .ContentsHost = host});
    OpenProject({{}});
    // The same key as in the list from the server, so this content counts as installed and is
    // fetched again.
    preferences().AddInstalledResourceKey("set");
    open<PreferencesDialog>();

    // The numbers are running totals: 1 after the failed list, then 1 + 2 = 3 after the bad
    // package.
    const std::pair<std::size_t, String> failures[] = {
        {1, "コンテンツの一覧を取得できませんでした。"},
        {3,
            String::Format("ダウンロードしたコンテンツを「{}」にインストールできませんでした。{}",
                GetDocumentsFolder().ToNativeString(), "ダウンロードコンテンツのフォーマットが不正です")},
    };
    for (const auto& [requests, reason] : failures) {
        EXPECT_THAT(clickAndAnswer(*Find("redownloadSoundResourceButton")).std_str(),
            StartsWith("コンテンツダウンロードに失敗しました\r\n" + reason));
        EXPECT_EQ(requestCount, requests);
    }
    // Success is seen from the effect in the package arriving in the library, so no answer is
    // prepared for a box.
    click("redownloadSoundResourceButton");
    EXPECT_TRUE(PumpUntil([&] { return editor->GetSeItems().Count() == 1; }));
}

TEST_F(AboutDialogsTest, TheAboutBoxLeadsToTheTermsAndToEveryNotice)
{
    const Path opened = InstallViewer(folder);
    const auto dialog = open<VersionDialog>();
    const auto panel = Find("versionPanel");
    // The panel draws its notices itself, so their places are asked from it by name and clicked as
    // points within the panel.
    const Property::Value notices = panel->Inspect()["Notices"];
    for (const StringRef name : {"FFmpeg", "x264", "GTK", "MeCab", "NAIST-jdic", "HTS voice SLT", "Bootstrap Icons"})
        EXPECT_TRUE(notices.HasMember(name)) << name;
    EXPECT_LT(notices["zlib"].ToRectF().Bottom(), Find("okButton")->GetPosition().y);

    Click(At(*panel, notices["HTS engine"].ToRectF().Center()));
    EXPECT_TRUE(WasOpened(opened, FileSystem::GetExecutableDirectory() / "license/HTS engine.txt"));
    SaveScreenshot(*dialog, "VersionDialog");
    click("ltButton");
    EXPECT_TRUE(WasOpened(opened, FileSystem::GetExecutableDirectory() / "terms.txt"));
    click("okButton");
    // The OK button closes the dialog with 0, which the callback given by open() has stored.
    EXPECT_EQ(result, 0);
}

TEST_F(AboutDialogsTest, TheLogFolderThatCannotBeOpenedIsNamed)
{
    InstallViewer(folder);
    WithoutLauncher([&] {
        open<SystemInfoDialog>();
        EXPECT_THAT(clickAndAnswer(*Find("logButton")),
            StartsWith("「" + Logger::GetLogDirectory().ToString() + "」を開けませんでした。開くためのプログラム"));
    });
}

TEST_F(AboutDialogsTest, TheSystemReportIsShownAndCopiedWithoutTheOutsidePrograms)
{
    const Path opened = InstallViewer(folder);
    // Copied into a String before PATH is changed, since setenv may make the pointer from getenv
    // invalid.
    const String path = getenv("PATH");
    // With no program to be found, the version of LibreOffice stays empty in the report. PATH is
    // put back as soon as the dialog is open, so that the rest of the test runs as usual.
    setenv("PATH", "/nowhere", true);
    SaveScreenshot(*open<SystemInfoDialog>(), "SystemInfoDialog");
    setenv("PATH", path.c_str(), true);

    EXPECT_EQ(clickAndAnswer(*Find("copyButton")), "システム情報をクリップボードにコピーしました");
    EXPECT_THAT(Clipboard::GetText(), StartsWith("[Version]\nLibreOffice : \n[OS]\n"));
    EXPECT_EQ(Clipboard::GetText(), Find("infoBox")->GetText());

    click("logButton");
    EXPECT_TRUE(WasOpened(opened, Logger::GetLogDirectory()));
    // With no log folder set, the button explains this in a box and opens nothing.
    Logger::SetLogDirectory({});
    EXPECT_EQ(clickAndAnswer(*Find("logButton")), "ログフォルダーが設定されていません");

    // Sizes come as text in bytes: 8589934592 / 1024 / 1024 is 8192 MB, and "?" cannot be read and
    // counts as 0. The system has no name here and is reported as Unknown. The second video
    // controller has no driver version, so its name stands alone.
    EXPECT_EQ(SystemInfoDialog::DescribeComputer({.OsBuildNumber = "6.1",
                  .CpuName = "cpu",
                  .BiosManufacturer = "bios",
                  .MemoryCapacities = {"8589934592", "?"},
                  .NetworkAdapterNames = {"net"},
                  .VideoControllerNames = {"first", "second"},
                  .VideoDriverVersions = {"1.0"}}),
        "[OS]\nUnknown\nBuild : 6.1\n[CPU]\ncpu\n[Memory]\n8192 MB\n0 "
        "MB\n[Video]\nfirst\n1.0\nsecond\n[Network]\nnet\n[BIOS]\nbios\n");
}
