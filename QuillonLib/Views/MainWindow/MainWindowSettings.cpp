// What the main window keeps between runs: its place on the screen, and the keys of its commands.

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
using Property::Value;

namespace {

constexpr StringRef StateKey = "WindowState";
constexpr StringRef BoundsKey = "WindowBounds";
// Used twice: as the size set before the settings are read, and as the fallback when they hold no
// bounds.
constexpr RectF DefaultBounds{0, 0, 1280, 800};

}

void MainWindow::restoreWindowState()
{
    // Set before anything that can throw, so that unreadable settings still leave the window with
    // a usable size.
    SetBounds(DefaultBounds);
    try {
        const Value& settings = CurrentPreferences().Settings;
        // The stored number is cast straight to ShowState, and a missing one counts as 0.
        // Renumbering the enumeration would change the meaning of settings already saved.
        SetShowState(static_cast<ShowState>(settings.GetInt(StateKey, 0)));
        SetBounds(settings.GetRect(BoundsKey, DefaultBounds));
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void MainWindow::saveWindowState()
{
    Value& settings = CurrentPreferences().Settings;
    settings[StateKey] = static_cast<int>(GetShowState());
    // The bounds are recorded only in the normal state. A window closed while maximized stores
    // that state but leaves the earlier bounds entry alone, so they still describe its unmaximized
    // place.
    if (GetShowState() == ShowState::Normal)
        settings[BoundsKey] = GetBounds();
}

void MainWindow::loadShortcutKeys()
{
    try {
        // No file means no change: the return skips ApplyShortcutSettings as well.
        if (!FileSystem::IsFile(GetKeySettingFilePath()))
            return;
        ReadKeyFile(GetKeySettingFilePath(), [](const std::exception& exception) {
            Logger::LogException(exception, "loadShortcutKeys", __FILE__, __LINE__);
        });
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    // Runs after a caught exception too, with whatever keys the GUI manager has at that point.
    ApplyShortcutSettings();
}

void MainWindow::saveShortcutKeys()
{
    try {
        WriteKeyFile(GetKeySettingFilePath());
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void MainWindow::ApplyShortcutSettings()
{
    const auto& bindings = CurrentPreferences().ShortcutCommands;
    // All clearing is done before the first key is added, because several bindings may lead to one
    // command and their keys have to add up.
    for (const auto& [binding, commandName] : bindings) {
        if (const auto command = FindActionByName(GetShortcutActions(), binding))
            command->keySequences.clear();
    }

    GUIManager& manager = GUIManager::GetInstance();
    for (const auto& [binding, commandName] : bindings) {
        // False leaves the work to the lines below, which add the binding's keys to the window's
        // command, provided that both exist.
        if (manager.ApplyShortcutKeysToAction(commandName, binding))
            continue;
        const auto command = FindActionByName(GetShortcutActions(), commandName);
        if (const KeySequence* keys = manager.GetShortcutKeys(binding); command && keys)
            command->keySequences.Add(*keys);
    }
}

}
