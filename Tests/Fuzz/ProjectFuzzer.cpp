// Opens a project file, works with the project as the editor does, and saves it.

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/AudioItemSource.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "Tests/Fuzz/JsonMutation.h"
#include "ZorlinCore/Serialization/ObjectSerializer.h"
#include "ZorlinCore/Threads/GuiThread.h"

namespace Fuzzing {

using namespace Quillon;
using namespace Zorlin;
using Property::Value;

namespace {

// Slide data with a table nested two levels down: the group shape 3 holds shape 4, which holds a
// table of one cell. The two effects of the main sequence point at shapes 2 and 3 by ShapeId, so
// those numbers have to match the Shapes list. The literal is raw, so each \r reaches the JSON
// parser as an escape and becomes a carriage return only there.
constexpr StringRef Snapshot = R"({"Name":"Slide256","SlideNumber":1,"NoteText":"一\r二",
    "Transision":{"Duration":0.5,"EntryEffect":1},
    "TimeLine":{"MainSequence":[{"ShapeId":2,"Trigger":1,"Duration":0.5,"TargetParagraph":1,"IsTextEffect":true},
        {"ShapeId":3,"Trigger":3,"RepeatCount":2}]},
    "Shapes":[{"ShapeId":2,"TextFrame":{"Paragraphs":["雨\r","晴れ"]},"HasEntryEffect":true,"HasTextEffect":true},
        {"ShapeId":3,"IsGroupe":true,"GroupeItems":[{"ShapeId":4,"HasTable":true,
            "Table":{"RowCount":1,"ColumnCount":1,"Rows":[[{"TextFrame":{"Paragraphs":["表"]}}]]}}]}]})";

// Finds no item for any name and gives every item length 0, so that a capture with voice can be
// built without sound files.
struct EmptyLibrary : AudioItemSource {
    std::shared_ptr<AudioItem> FindAudioItem(const QlnSeBase&) const override { return nullptr; }
    std::shared_ptr<AudioItem> FindBgmItem(StringRef) const override { return nullptr; }
    double GetAudioItemLength(const AudioItem&) const override { return 0; }
};

// `environment` is built from `preferences`, so it has to be declared after it. The constructor's
// body runs once both exist, and the function that it attaches drops each call that it is handed.
struct Application {
    Application()
    {
        GuiThread::Attach([](GuiThread::Call) {});
    }

    Preferences preferences;
    ModelEnvironment environment{preferences};
};

// Written by the model itself, so that it always holds every stored member.
String makeFirstInput()
{
    const auto project = std::make_shared<QlnProject>();
    project->PptFile = std::make_shared<PathInfo>("/Deck.pptx");
    const auto slide = QlnSlide::Create(nullptr);
    slide->Owner = project;
    slide->PptSlide = Serialization::Serializable::FromValue<PptObjects::PptSlide>(Value::ParseJson(Snapshot));
    slide->Scripts = slide->CreateScriptsFromText("雨です\n[クリック]\n[1.5秒]");
    // The character takes three bytes in UTF-8 but is one code point, hence the two different
    // ranges for the same text.
    KanteloModel::TokenInfo token{.Text = "雨", .ByteRange = {0, 3}, .CodePointRange = {0, 1}};
    token.SetReading("アメ");
    slide->Scripts.front()->EditTokenList = {token, token};
    project->Slides.Add(slide);
    project->SetCurrentSlide(slide);
    return SerializeProject(project).ToJsonString();
}

// Runs the edits on one script, each on what the one before left behind.
void edit(QlnScript& script)
{
    // Taken before the request is made, these tokens stand in for a prediction's answer, so no
    // speech engine is needed.
    const Value tokens = script.TokensToValue();
    script.CreateTtsRequest();
    script.UpdateTtsTokens(script.StartPrediction(), tokens, tokens, {});
    script.GetCharTime(1);
    script.SetSyllableDuration(0, 0, 2);
    script.ResetTokenPron(0);

    // Read before the text changes. The script is split from here to its end, and the removal
    // below reuses the same number, although the inserted character has moved the text by then.
    const auto offset = script.GetSegmentStartOffset(1);
    script.InsertScript(offset, script.CreateSubScript(offset, script.Text.size() - offset));
    script.InsertText(0, "あ");
    script.RemoveText(0, offset);
}

void use(QlnSlide& slide, const QlnImportSetting& setting)
{
    List<SlideWarning> warnings;
    slide.CheckClickCount(warnings);
    slide.UpdateTimestamps();
    slide.GetVideoTime(1);
    slide.GetActiveScripts();

    String log;
    Attempt([&] { slide.CreateScriptBlocks(setting); });
    Attempt([&] { slide.CreateCaptureOperation(log); });
    Attempt([&] { slide.CreateCaptureOperationWithVoice(EmptyLibrary()); });
    // The edits come last because they change the scripts that the calls above work on.
    for (const auto& script : slide.Scripts)
        Attempt([&] { edit(*script); });
}

}

void Consume(StringRef input)
{
    // Static, so the first input builds it and all later ones share it; the GUI thread is attached
    // once.
    static const Application application;
    const auto receiver = std::make_shared<NotifyReceiver>();
    const auto project = DeserializeProject(Value::ParseJson(input), receiver);
    if (!project)
        return;
    // The editor lays a slide's script out whole, at some hundred times its size.
    for (const auto& slide : project->Slides) {
        // A slide exactly at the limit passes. Both sizes are taken before use() edits any script,
        // so they describe the project as it was opened.
        if (const std::size_t bytes = GetScriptBytes(*slide); bytes > MaxSlideScriptBytes)
            Fail(String::Format("a project opens with {} bytes of script on a slide", bytes));
    }
    if (const std::size_t bytes = GetScriptBytes(*project); bytes > MaxProjectScriptBytes)
        Fail(String::Format("a project opens with {} bytes of script", bytes));

    // Only failing counts here: the reopened project is dropped without being compared. It has to
    // come before the edits, so that what is saved is what was read.
    RequireSuccess("saving and reopening",
        [&] { DeserializeProject(Value::ParseJson(SerializeProject(project).ToJsonString()), receiver); });
    for (const auto& slide : project->Slides)
        use(*slide, *project->ImportSetting);
    project->GetTotalDuration();
    project->HasMediaShapes();
}

String Mutate(StringRef input, Random& random)
{
    // Built on the first mutation and kept, since the StringRef below points into it.
    static const String firstInput = makeFirstInput();
    // An input that nowhere contains this word, such as an empty one or {}, is replaced by the
    // first input, so that mutation starts from a whole project.
    return MutateJson(input.Contains("QlnProject") ? input : StringRef(firstInput), random);
}

}
