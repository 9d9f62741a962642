/*
 * Plays the application's part for editors under test, with sounds that the test itself supplies.
 * A sound goes from samples to a file in the temporary folder and then into one of two lists,
 * which the load methods hand over by calls posted to the GUI thread. Editors made here share the
 * speech controller, which is empty until speech is started.
 */
#include "Tests/Support/Editor/EditorEnvironment.h"

#include "QuillonLib/Speech/KanteloController.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

namespace Testing {

using namespace Quillon;
using namespace Zorlin;

EditorEnvironment::EditorEnvironment()
{
    ThreadPool::StartGlobal();
}

EditorEnvironment::~EditorEnvironment()
{
    // This body runs before the members are destroyed, so the pool stops while the folder, the
    // preferences and the model still exist.
    ThreadPool::StopGlobal();
    // Other programs may use the speech program that this one started, and it goes on for them.
    if (Controller)
        Controller->EndKantelo();
}

void EditorEnvironment::StartSpeech()
{
    Controller = std::make_shared<KanteloController>();
    Controller->StartKantelo();
}

std::shared_ptr<AudioItem> EditorEnvironment::makeItem(const std::string& name, const Samples& samples) const
{
    WriteWav(Folder / name, samples);
    return std::make_shared<AudioItem>(Folder / name, name);
}

std::shared_ptr<AudioItem> EditorEnvironment::AddEffect(const std::string& name, const Samples& samples)
{
    return Effects.emplace_back(makeItem(name, samples));
}

std::shared_ptr<AudioItem> EditorEnvironment::AddMusic(const std::string& name, const Samples& samples)
{
    return Music.emplace_back(makeItem(name, samples));
}

EditorPtr EditorEnvironment::Open(const std::vector<MadeSlide>& slides) const
{
    return OpenEditor(MakeProject(slides), Folder / "Made.qln", Controller);
}

EditorPtr EditorEnvironment::Import(const Path& deck) const
{
    return ImportEditor(deck, Controller);
}

std::shared_ptr<Ostrel::SoundOut> EditorEnvironment::CreateSoundOut()
{
    return Speaker ? Speaker : EditorHost::CreateSoundOut();
}

void EditorEnvironment::LoadSeLibrary(ItemsCallback onItems, DoneCallback onDone)
{
    // The posted call holds its own copy of the list, and it is posted before the done call.
    GuiThread::Post(std::bind_front(onItems, Effects));
    GuiThread::Post(onDone);
}

void EditorEnvironment::LoadBgmLibrary(ItemsCallback onItems, DoneCallback onDone)
{
    GuiThread::Post(std::bind_front(onItems, Music));
    GuiThread::Post(onDone);
}

}
