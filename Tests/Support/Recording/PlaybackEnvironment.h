#pragma once

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/GuiThread/TestGuiThread.h"
#include "Tests/Support/Media/Sounds.h"

namespace Testing {

// Stands in for the application: a GUI thread, the model's environment and the global thread pool.
class PlaybackEnvironment : public TestGuiThread {
public:
    PlaybackEnvironment();
    ~PlaybackEnvironment();

    // Returns when every task of the pool has ended.
    void FinishTasks();

    // An item for a new file in the folder.
    std::shared_ptr<Quillon::AudioItem> MakeItem(const std::string& name, const Samples& samples) const;

    TemporaryFolder Folder;

private:
    Quillon::Preferences m_preferences;
    Quillon::ModelEnvironment m_model{m_preferences};
};

}
