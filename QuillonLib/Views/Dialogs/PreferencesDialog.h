#pragma once

#include "QuillonLib/Views/Dialogs/FixedDialog.h"

namespace Quillon {

/// Edits the preferences, each change at once, and looks after the sound libraries.
class PreferencesDialog : public FixedDialog {
public:
    PreferencesDialog();

private:
    Zorlin::Ptr<Widget> makeRedownloadButton();
    Zorlin::Ptr<Widget> createFolderButtons();
    void redownloadSoundResource();
};

}
