#include "ZorlinGUI/Native/Clipboard.h"
#include "Tests/Zorlin/ZorlinGUI/TestClient/ProbeTest.h"
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"
#include "ZorlinCore/Files/MemoryStream.h"

namespace Testing {
namespace {

// The test's own window system on one side, the probe on the other.
class TwoProcesses : public SceneTest {
protected:
    // The request is answered from here only while this thread keeps running its loop.
    Property::Value Ask(StringRef command, const Property::Value& argument = nullptr)
    {
        return RunBesideLoop([&] { return probe.Execute(MakeProbeCommand(command, argument)); })["r"];
    }

    // Registered first, so that the two processes number the probe's format differently.
    const DataFormat otherFormat = DataFormats::Register("Other");
    const DataFormat format = DataFormats::Register("Probe Format");
    ProgramDriver probe{{.arguments = {GetBuiltPath("GuiProbe")}}};
};

TEST_F(TwoProcesses, ShareTextAndACustomFormatThroughTheClipboard)
{
    EXPECT_EQ(Clipboard::GetText(), "");
    Clipboard::SetData({{DataFormats::Text, "café\n台本"}, {format, "{\"obj\":1}"}});
    EXPECT_EQ(Ask("paste"), Property::Value::CreateArray({"café\n台本", "{\"obj\":1}"}));

    // Too large for one piece.
    const String large(1'000'000, 'x');
    Ask("copy", 1'000'000);
    Settle();
    EXPECT_EQ(Clipboard::GetText(), "コピー");
    EXPECT_TRUE(Clipboard::GetData(format)->ReadToEnd() == large);
    EXPECT_EQ(Clipboard::GetData(otherFormat), nullptr);
    EXPECT_FAILURE(
        Clipboard::GetData(DataFormats::Files), InvalidOperationException, "Can't get file data by this function");
}

TEST_F(TwoProcesses, PassADragFromOneToTheOther)
{
    const Vector2I source = probe.CenterOf("Source");
    Open();
    panel->SetAcceptDrop(true);
    panel->DragOver += [](DropEventArg& event) { event.info->effect = DropEffect::Copy; };
    panel->Drop += [&](DropEventArg& event) { events.push_back(event.info->GetData(format)->GetBytes()); };

    RunBesideLoop([&, target = CenterOf(*first)] { probe.Drag(source, target); });
    ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
    EXPECT_THAT(events, ElementsAre("dragged"));
}

}
}
