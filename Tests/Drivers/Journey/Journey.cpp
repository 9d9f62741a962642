/*
 * Drives the program through one session, from the import of a deck to a video and a narrated
 * copy. The steps run in a fixed order because each builds on the state left before it: accent,
 * effect and preview need the typed line, and reopen() and shorten() load the project that save()
 * wrote. step() takes a screenshot after each and turns a failure into an error with the program's
 * log. m_program holds the running program; start() fills it and quit() empties it, so that a step
 * can restart the program.
 */
#include "Tests/Drivers/Journey/Journey.h"

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Editor/TestProjects.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <iostream>

namespace Testing {

using namespace Zorlin;
using namespace std::chrono_literals;
using GUI::MessageBoxResult;
using Property::Value;

namespace {

constexpr auto RecordingLimit = 2h; // It takes as long as the user's own deck plays.
constexpr auto ListeningTime = 2s;
constexpr const char* ScriptEditor = "scriptEditor";
constexpr const char* RecordingWindow = "PresentationCaptureProtectWindow";

void require(bool condition, const String& expectation)
{
    if (!condition)
        throw std::runtime_error("expected " + expectation);
}

// Gives the index of the first entry that equals the whole text. An empty result compares unequal
// to any index, which typeLine() relies on.
std::optional<std::size_t> findText(const Value& texts, StringRef text)
{
    const auto found = std::ranges::find(texts.AsArray(), Value(text));
    return found == texts.AsArray().end() ? std::nullopt : std::optional(found - texts.AsArray().begin());
}

}

Journey::Journey(Path deck, Files files, Narration narration)
    : m_deck(std::move(deck))
    , m_files(std::move(files))
    , m_narration(narration)
{
}

void Journey::Run()
{
    require(FileSystem::IsFile(m_deck), "a presentation at " + m_deck.ToString());
    FileSystem::CreateDirectories(m_files.Folder);
    for (const Path& file : {m_files.Project, m_files.Video, m_files.NarratedCopy}) {
        // Canonical paths reveal the deck even behind a link or another spelling. The next line
        // would delete it.
        require(FileSystem::GetCanonicalPath(file) != FileSystem::GetCanonicalPath(m_deck), "a deck that is no output");
        FileSystem::RemoveAll(file);
    }

    step("import", &Journey::import);
    step("guide", &Journey::readGuide);
    step("line", &Journey::typeLine);
    step("accent", &Journey::changeAccent);
    step("effect", &Journey::addEffect);
    step("music", &Journey::addMusic);
    step("preview", &Journey::preview);
    step("save", &Journey::save);
    step("reopen", &Journey::reopen);
    if (m_narration == Narration::FirstLines)
        step("shorten", &Journey::shorten);
    step("record", &Journey::record);
    step("export", &Journey::exportNarratedCopy);
    // Not run through step(), which would take a screenshot of a program that has ended.
    quit();
}

void Journey::step(StringRef name, void (Journey::*action)())
{
    std::cout << name << std::endl;
    try {
        (this->*action)();
    } catch (const std::exception& exception) {
        // Between quit() and start(), or when the first start fails, there is no program to take a
        // picture of.
        if (m_program)
            takeScreenshot("failure");
        throw std::runtime_error(String::Format("{}: {}\n{}", name, exception.what(), ReadProgramLogs()));
    }
    takeScreenshot(name);
}

// The steps

void Journey::import()
{
    start(m_deck);
    // Runs on each poll. A native dialog in front is answered on the spot, and an unexpected one
    // fails the step at once instead of using up the ten minutes.
    const auto isAsking = [this] {
        // A deck with movies or sounds gets a warning first.
        if (const auto active = m_program->GetDesktop().GetActiveWindow(); active && active->isNativeDialog) {
            takeScreenshot("message");
            require(m_program->AnswerMessageBox() == "プレゼンテーションファイルのインポート", "a readable deck");
        }
        return !m_program->Inspect("importButton").IsNull();
    };
    require(WaitUntil(isAsking, 10min), "the import settings");
    takeScreenshot("import-settings");
    m_program->Click("importButton");

    // The window has to appear first. Otherwise the wait for its end could succeed before the
    // recording has begun.
    m_program->WaitForWidget(RecordingWindow);
    m_program->WaitUntilGone(RecordingWindow, RecordingLimit);
    m_program->WaitForWidget("GuideWindow");
}

void Journey::readGuide()
{
    // The page counts as shown when the middle of the guide has more than one colour. For a guide
    // of 800 by 600 at (100, 100), the sample starts at (300, 160) and measures 400 by 300.
    const auto showsPage = [this] {
        constexpr int BelowTitleBar = 60;
        const auto guide = m_program->WaitForWidget("GuideWindow")["ScreenBounds"].ToRectF().As<int>();
        const auto page = m_program->GetDesktop().Capture(
            {guide.x + guide.width / 4, guide.y + BelowTitleBar, guide.width / 2, guide.height / 2});
        const BitmapReadLock lock(*page);
        return std::ranges::any_of(lock.Pixels(), [&](Pixel pixel) { return pixel != lock.Pixels().front(); });
    };
    require(WaitUntil(showsPage, 1min), "the guide's page");
    takeScreenshot("start-guide");
    m_program->Click("showGuideAtStart");
    m_program->CloseFrame("GuideWindow");
    // Closing is expected to hide the guide, not to remove it: the wait needs the widget to be
    // there with IsVisible false.
    m_program->WaitForWidget("GuideWindow", [](const Value& guide) { return !guide["IsVisible"].ToBool(); });
}

void Journey::typeLine()
{
    // The first line is a short wait, so its middle is past its end.
    m_program->Click(getRowCenter(ScriptEditor, "LineRects", 0));
    m_program->Type(String("\n") + TypedLine);
    m_program->WaitForWidget(
        ScriptEditor, [](const Value& editor) { return findText(editor["Lines"], TypedLine) == 1; });
}

void Journey::changeAccent()
{
    // The first mora is low by nature. It can be raised once the reading of the whole line has arrived.
    constexpr Vector2 AboveFirstMora{56, 96};
    constexpr float WholeLineWidth = 800;
    m_program->WaitForWidget(
        "TokenEditPanel", [](const Value& panel) { return panel["Size"].ToSizeF().width > WholeLineWidth; });
    m_program->Click(m_program->At("TokenEditPanel", AboveFirstMora));
}

void Journey::addEffect()
{
    chooseSound("listBox", Effect);
}

void Journey::addMusic()
{
    // Counted from zero, so this is the third row of the list.
    constexpr std::size_t StartMusicRow = 2;
    m_program->Click("tab:RightColumnPanel_Slide");
    m_program->Click("bgmMode");
    m_program->Click(getRowCenter("/MainWindow/bgmMode:Popup/list", "RowRects", StartMusicRow));
    m_program->Click("bgmButton");
    chooseSound("/MainWindow/AudioSelectPopup/content/libList/listBox", Music);
    // Keeps the clicks of the next step from landing on a popup that is still open.
    m_program->WaitUntilGone("AudioSelectPopup");
}

void Journey::preview()
{
    // Pausing leaves the caret at the word that is being spoken, which shows that the preview has got that far.
    const auto pausesInTypedLine = [this] {
        m_program->PressKeys("Ctrl+P");
        std::this_thread::sleep_for(ListeningTime);
        m_program->PressKeys("Ctrl+P");
        return m_program->WaitForWidget(ScriptEditor)["Caret"][1].ToInt64() > 0;
    };
    // Without this the caret could still be in the typed line, and the check would pass with
    // nothing played.
    m_program->Click(getRowCenter(ScriptEditor, "LineRects", 0));
    m_program->WaitForWidget(ScriptEditor, [](const Value& editor) { return editor["Caret"][1].ToInt64() == 0; });
    require(WaitUntil(pausesInTypedLine, 1min), "the preview to play");
}

void Journey::save()
{
    m_program->PressKeys("Ctrl+S");
    m_program->ChooseFile(m_files.Project.ToString());
    m_program->WaitForWidget(SprevikDriver::MainWindow,
        [this](const Value& window) { return window["Text"] == "Sprevik - " + m_files.Project.GetFileName(); });
}

void Journey::reopen()
{
    // Both are taken before the program ends: the lines to check what is loaded, the bytes to
    // check what is saved again.
    const Value lines = m_program->WaitForWidget(ScriptEditor)["Lines"];
    const String saved = FileSystem::ReadAllBytes(m_files.Project);
    quit();

    start(m_files.Project);
    m_program->WaitForWidget(ScriptEditor, [&](const Value& editor) { return editor["Lines"] == lines; });
    // With the old file gone, a file at this path proves that the program has saved, and the
    // comparison below cannot read the old bytes.
    FileSystem::RemoveFile(m_files.Project);
    m_program->Click("saveProjButton");
    require(WaitUntil([this] { return FileSystem::IsFile(m_files.Project); }), "the project to be saved again");
    require(FileSystem::ReadAllBytes(m_files.Project) == saved, "the reopened project to be as it was");
}

// Muting hundreds of lines with the mouse would take as long as hearing them, so this edits the project file.
void Journey::shorten()
{
    // The program has to end first, as it would go on with the project it holds in memory and not
    // see the edited file.
    quit();
    Quillon::Preferences preferences;
    const Quillon::ModelEnvironment environment(preferences);
    const auto project = Quillon::DeserializeProject(
        Value::ParseJson(FileSystem::ReadAllBytes(m_files.Project)), std::make_shared<NotifyReceiver>());
    MuteAllButFirstLines(*project);
    FileSystem::WriteAtomically(m_files.Project, Quillon::SerializeProject(project).ToJsonString());

    start(m_files.Project);
    m_program->WaitForWidget(ScriptEditor);
}

void Journey::record()
{
    chooseFromMenu("file", "ExportByFullCapture");
    // Exporting waits until a template is selected; a negative index means that none is.
    m_program->WaitForWidget("templateList", [](const Value& list) { return list["SelectedIndex"].ToInt64() >= 0; });
    takeScreenshot("video-settings");
    m_program->Click("exportButton");
    m_program->ChooseFile(m_files.Video.ToString());
    // Waiting for the window makes sure that the screenshot shows the recording under way.
    m_program->WaitForWidget(RecordingWindow, {}, 10min);
    takeScreenshot("recording");
    declineFolder(m_files.Video);
}

void Journey::exportNarratedCopy()
{
    chooseFromMenu("file", "ExportEmbPPTX");
    m_program->ChooseFile(m_files.NarratedCopy.ToString());
    declineFolder(m_files.NarratedCopy);
}

// Gestures

void Journey::start(const Path& file)
{
    m_program.emplace(List<String>{file.ToString()});
    m_program->PassStartup();
}

void Journey::quit()
{
    // The only question is whether the speech program is to end too.
    require(m_program->Quit(MessageBoxResult::Yes) == 0, "an orderly exit");
    m_program.reset();
}

void Journey::chooseFromMenu(StringRef menu, StringRef item)
{
    m_program->Click("/MainWindow/MenuBar/" + menu);
    m_program->Click(item);
}

// Opens two nested folders and then picks the sound, each by a double click. Before each one it
// waits until the list shows the name, since the previous double click changes what is listed. The
// clicks are shifted by 0, 20 and 40.
void Journey::chooseSound(const String& list, StringRef name)
{
    // Each double click lands a little further right. In one place they would count as a single series of clicks.
    constexpr int Stride = 20;
    for (int depth = 0; const StringRef item : {StringRef("すべて"), StringRef("基本"), name}) {
        const Value shown
            = m_program->WaitForWidget(list, [&](const Value& box) { return !!findText(box["ItemNames"], item); });
        const Vector2I row = getRowCenter(list, "RowRects", *findText(shown["ItemNames"], item));
        m_program->DoubleClick({row.x + Stride * depth++, row.y});
    }
}

// The key names the widget's array of rectangles: "LineRects" for the script editor, "RowRects"
// for lists. The centre is relative to the widget, and At() turns it into a point to click.
Vector2I Journey::getRowCenter(StringRef list, StringRef rectsKey, std::size_t row)
{
    return m_program->At(list, m_program->WaitForWidget(list)[rectsKey][row].ToRectF().Center());
}

// The dialog marks the end of the writing, so the wait for it is as long as a recording may take.
// By then the file must exist.
void Journey::declineFolder(const Path& writtenFile)
{
    m_program->WaitForNativeDialog(RecordingLimit);
    require(FileSystem::IsFile(writtenFile), writtenFile.ToString());
    m_program->AnswerMessageBox(MessageBoxResult::No);
}

void Journey::takeScreenshot(StringRef name)
{
    // The count also covers pictures taken within a step, so the names sort in the order of
    // events. Without a warning at import, the first two are "01-import-settings.png" and
    // "02-import.png".
    const Path file = m_files.Folder / String::Format("{:02}-{}.png", ++m_screenshotCount, name);
    m_program->SaveScreenshot(file.ToString());
}

}
