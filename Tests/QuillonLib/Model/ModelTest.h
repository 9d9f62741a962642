#pragma once

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnProject.h"
#include "Tests/Support/GuiThread/TestGuiThread.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <gmock/gmock.h>

namespace Quillon {

using namespace testing;
using namespace Zorlin;
using namespace PptObjects;
using Property::Value;

// A project without slides, in an application that records what the model announces.
class ModelTest : public Test {
protected:
    ModelTest();

    // The notifications since the last call, such as "ScriptCaretMoved DoneScriptLineInsert(2)".
    String TakeEvents();

    // Adds a slide with a snapshot read from JSON, and a block for each line of the narration.
    std::shared_ptr<QlnSlide> AddSlide(StringRef snapshot = "{}", StringRef narration = "");
    std::shared_ptr<QlnScript> AddScript(StringRef text) { return AddSlide("{}", text)->Scripts.front(); }

    // A token for each word of "text:reading text:reading", its phonemes following one another every 0.25 seconds.
    static Value CreateTokens(StringRef words);
    static void Predict(QlnScript& script, StringRef words, const Value& answer = {});

    static void SetFoundSound(QlnSeBase& effect, StringRef key, double seconds);

    Testing::TestGuiThread Gui;
    Preferences Settings;
    std::optional<ModelEnvironment> Environment{Settings};
    const std::shared_ptr<NotifyReceiver> Receiver = std::make_shared<NotifyReceiver>();
    std::shared_ptr<QlnProject> Project = std::make_shared<QlnProject>(Receiver);

private:
    template <typename... Notifiers>
    void listenTo();

    List<String> m_events;
};

}
