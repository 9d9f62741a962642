// How the main window keeps the keys of its commands between runs.

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Views/Dialogs/KeySettingsFile.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/MainWindow/MainWindow.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Frames/GUIManager.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

void MainWindow::loadShortcutKeys()
{
    try {
        // Without a file the function ends before ApplyShortcutSettings, and the commands keep the
        // keys they were created with.
        if (!FileSystem::IsFile(GetKeySettingFilePath()))
            return;
        ReadKeyFile(GetKeySettingFilePath(), [](const std::exception& exception, StringRef) {
            Logger::LogException(exception, "loadShortcutKeys", __FILE__, __LINE__);
        });
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    // Also reached after a failed read, so that the keys the GUI manager holds by then still get
    // to the commands.
    ApplyShortcutSettings();
}

void MainWindow::SaveShortcutKeys()
{
    try {
        // Stands before the write, so that an exception from it leaves the file untouched.
        CurrentPreferences().RequireWritable(GetKeySettingFilePath());
        WriteKeyFile(GetKeySettingFilePath());
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void MainWindow::ApplyShortcutSettings()
{
    const auto& bindings = CurrentPreferences().ShortcutCommands;
    // Clearing is a pass of its own. If the preferences map both "PlayPause2" and "PlayPause" to
    // PlayPause, a single loop could add the first one's key and then wipe it on reaching the
    // second.
    for (const auto& [binding, commandName] : bindings) {
        if (const auto command = FindActionByName(GetShortcutActions(), binding))
            command->keySequences.clear();
    }

    GUIManager& manager = GUIManager::GetInstance();
    for (const auto& [binding, commandName] : bindings) {
        // When the manager does not take the pair, the window's own command of that name gets the
        // keys; an unknown command or a binding without keys is passed over.
        if (manager.ApplyShortcutKeysToAction(commandName, binding))
            continue;
        const auto command = FindActionByName(GetShortcutActions(), commandName);
        if (const KeySequence* keys = manager.GetShortcutKeys(binding); command && keys)
            command->keySequences.Add(*keys);
    }
}

}
