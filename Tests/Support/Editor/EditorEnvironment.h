#pragma once

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Editor/TestProjects.h"
#include "Tests/Support/Media/Sounds.h"

namespace Testing {

// Stands in for the application: the editors' host, the model's environment and the global thread pool.
// It needs a GUI thread that outlives it, which may be a TestGuiThread or that of a real GUI.
class EditorEnvironment : public Quillon::EditorHost {
public:
    EditorEnvironment();
    ~EditorEnvironment() override;

    // Starts the real speech program for the editors that are made from now on.
    void StartSpeech();

    // Each writes a sound file and lists it in its library. An editor learns of it from its next scan, once the GUI
    // thread has run the posted calls.
    std::shared_ptr<Quillon::AudioItem> AddEffect(const std::string& name, const Samples& samples);
    std::shared_ptr<Quillon::AudioItem> AddMusic(const std::string& name, const Samples& samples);

    // See MakeProject and ImportEditor.
    EditorPtr Open(const std::vector<MadeSlide>& slides) const;
    EditorPtr Import(const Zorlin::Path& deck) const;

    Zorlin::String GetAppName() const override { return "Sprevik"; }
    std::int64_t GetPackedVersion() const override { return 10000000; }
    std::shared_ptr<Ostrel::SoundOut> CreateSoundOut() override;
    Quillon::Preferences& GetPreferences() override { return m_preferences; }
    Zorlin::List<Zorlin::String> GetFavoriteKeys() const override { return FavoriteKeys; }
    void SetFavoriteKeys(const Zorlin::List<Zorlin::String>& keys) override { FavoriteKeys = keys; }
    void LoadSeLibrary(ItemsCallback onItems, DoneCallback onDone) override;
    void LoadBgmLibrary(ItemsCallback onItems, DoneCallback onDone) override;
    void ShowError(Zorlin::StringRef text) override { ShownErrors.emplace_back(text); }

    TemporaryFolder Folder;
    std::shared_ptr<Quillon::KanteloController> Controller; // Empty before StartSpeech.
    // What the previews play into. Reset it to have the next editors use the real device.
    std::shared_ptr<ManualSoundOut> Speaker = std::make_shared<ManualSoundOut>();
    Quillon::AudioItemList Effects;
    Quillon::AudioItemList Music;
    Zorlin::List<Zorlin::String> FavoriteKeys;
    std::vector<std::string> ShownErrors;

private:
    std::shared_ptr<Quillon::AudioItem> makeItem(const std::string& name, const Samples& samples) const;

    Quillon::Preferences m_preferences;
    Quillon::ModelEnvironment m_model{m_preferences};
};

}
