/*
 * Gives editor tests a project that is ready to assert on. Opening one, from made slides or from a
 * project's JSON file, replaces the editor and then runs the GUI thread's posted calls until
 * pending results are in. The accessors go through the current editor, so a project must be opened
 * first.
 */
#pragma once

#include "QuillonLib/Editor/EditorExceptions.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Editor/EditorEnvironment.h"
#include "Tests/Support/Editor/LongOperations.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <gmock/gmock.h>

namespace Quillon {

using namespace Testing;
using namespace Zorlin;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;

class EditorTest : public testing::Test {
protected:
    void open(const std::vector<MadeSlide>& slides)
    {
        editor = env.Open(slides);
        settle();
    }

    void openFile(const Path& file)
    {
        editor = std::make_shared<ProjectEditor>(env.Controller);
        editor->OpenProject(Property::Value::ParseJson(FileSystem::ReadAllBytes(file)), file);
        settle();
    }

    // Until the libraries, the predictions and the lengths of the effects in use have arrived.
    void settle()
    {
        gui.RunPostedCalls();
        // Without a controller no prediction is waited for, so tests can open projects with no
        // speech.
        if (env.Controller)
            WaitForPredictions(gui, *editor);
        for (const auto& item : editor->GetUsedSeItems()) {
            bool isKnown = false;
            item->LoadAudioInfo([&](auto) { isKnown = true; });
            // A failure here returns from settle() only; the test's body runs on.
            ASSERT_TRUE(gui.RunUntil([&] { return isKnown; }));
        }
    }

    QlnProject& project() const { return *editor->GetProject(); }
    SlidePtr slide(int index = 0) const { return project().Slides.at(index); }
    // The line's index comes first: line(1, 2) is the second line of the third slide.
    ScriptPtr line(int index, int slideIndex = 0) const { return slide(slideIndex)->Scripts.at(index); }
    CommandManager& history() const { return editor->GetCommandManager(); }

    // Adds the name to `heard` whenever the event fires.
    template <typename... Arguments>
    void listen(EventListener<Arguments...>& event, std::string name)
    {
        // The name is captured by value because the listener outlives this call.
        event.Add(this, [this, name](const auto&...) { heard.push_back(name); });
    }

    TestGuiThread gui;
    EditorEnvironment env;
    ProgressInfo progress;
    std::vector<std::string> heard;
    // Declared last, so this reference is released before `env` and `gui` are destroyed.
    EditorPtr editor;
};

}
