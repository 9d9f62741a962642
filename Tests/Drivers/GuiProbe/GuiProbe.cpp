// The second process of the GUI framework's tests: GuiProbe --test-port PORT. Its "exe" requests are [name, argument].

#include "Tests/Support/Gui/Box.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Frames/Window.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Native/Clipboard.h"
#include "ZorlinGUI/Native/NativeFileDialog.h"
#include "ZorlinGUI/TestClient/GuiTesterClient.h"

using namespace Zorlin;
using namespace Zorlin::GUI;
using Property::Value;
using Testing::Box;

namespace {

// A small window with an input box, a box to drag from and a result text, run by requests from the
// testing process. The clipboard requests answer directly; those that open a dialog answer later,
// through the text of the result widget.
class Probe : public GuiTester::GuiTesterClient {
public:
    Probe()
    {
        m_root->AddNewChild<Testing::InputBox>("Input", RectF{10, 10, 200, 40})->SetColor({0, 1, 0});
        Widget* source = m_root->AddNewChild<Box>("Source", RectF{10, 60, 200, 40}, Color{1, 0, 0}).Get();
        // The drag starts on the press itself, without waiting for movement, and offers copying as
        // its one effect.
        source->MouseDown += [this, source](auto) {
            const auto item = source->CreateDropData();
            item->SetText("dragged");
            item->format = m_format;
            source->DoDragDrop({item}, DropEffect::Copy);
        };
        m_window->SetName("Probe");
        m_window->SetText("Probe");
        m_window->SetPosition({700, 60});
        m_window->SetClientSize({220, 110});
        m_window->SetMainWidget(m_root);
        GUIManager::GetInstance().AddFrame(m_window);
    }

private:
    bool GetAppParam(StringRef target, Value& result, String&) override
    {
        // Filled in for any target; the return value tells whether it counts.
        result = m_window->GetScale().x;
        return target == "Scale";
    }

    bool Execute(const Value& arguments, Value& result, String&) override
    {
        const String& name = arguments[0].AsString();
        if (name == "copy") {
            // Offers two formats at once: a fixed text, and as many "x" as the argument says, so 3
            // gives "xxx".
            Clipboard::SetData({{DataFormats::Text, "コピー"}, {m_format, String(arguments[1].ToInt64(), 'x')}});
        } else if (name == "paste") {
            result = Value::CreateArray({Clipboard::GetText(), Clipboard::GetData(m_format)->ReadToEnd()});
        } else {
            m_result->SetText("");
            // The dialog blocks until it is answered, so it is posted and this request can return
            // first. The result was cleared before, which lets a new answer be told from the last
            // one. The arguments are copied, as the reference would be gone by then.
            Application::PostAsyncCall([this, arguments] { m_result->SetText(showDialog(arguments)); });
        }
        return true;
    }

    // For "ask" the argument is the number of the button set, and the answer comes back as a
    // number too. "open" shows the open dialog; any other name gets the save dialog.
    String showDialog(const Value& arguments) const
    {
        if (arguments[0] == "ask") {
            const auto answer = Application::ShowMessageBox(m_window.Get(), "変更を保存しますか?\r\n二行目", "",
                MessageBoxIcon::Question, static_cast<MessageBoxButtons>(arguments[1].ToInt64()));
            return std::to_string(static_cast<int>(answer));
        }
        Ptr<NativeFileDialog> dialog = MakePtr<NativeSaveFileDialog>();
        if (arguments[0] == "open")
            dialog = MakePtr<NativeOpenFileDialog>();
        dialog->AddFilter({"Decks", "ppt|pptx"});
        dialog->defaultFileName = "proposed.ppt";
        return dialog->Show(m_window.Get()) ? dialog->GetPath().ToString() : "cancelled";
    }

    const DataFormat m_format = DataFormats::Register("Probe Format");
    const Ptr<Window> m_window = MakePtr<Window>();
    const Ptr<Box> m_root = MakePtr<Box>();
    // Must stay below m_root: members are initialised in the order of declaration, and this one is
    // created as a child of m_root.
    const Ptr<Widget> m_result = m_root->AddNewChild<Widget>("Result");
};

}

int main(int argc, char** argv)
{
    GUIManager::CreateInstance({.fontPath = FileSystem::GetExecutableDirectory() / "fonts/NotoSansJP-Regular.ttf"});
    {
        // The block destroys the probe, and with it its hold on the window, before the GUI manager
        // goes.
        Probe probe;
        // The port is read from the last argument, so nothing may follow it.
        probe.Connect("127.0.0.1", std::stoi(argv[argc - 1]));
        Application::Run();
    }
    Application::Finalize();
    GUIManager::DestroyInstance();
}
