/*
 * Builds the menu bar from lists of command names, so that labels, shortcuts and enabled states
 * stay with the commands. The submenu of recent projects is the exception: it is filled anew
 * whenever it opens, from the preferences of that moment.
 */
#include "QuillonLib/Views/MainWindow/MainMenu.h"

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Controls/MenuButton.h"
#include "ZorlinGUI/Controls/MenuSeparator.h"
#include "ZorlinGUI/Controls/MenuSubMenu.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

using OpenCallback = std::function<void(const Path&)>;

// In a list of command names, these two stand for the other kinds of item.
constexpr StringRef Line = "-";
// Serves both as the mark in a list of entries and as the name of the submenu itself.
constexpr StringRef RecentProjects = "recent_projects";

void RebuildRecentProjectsMenu(MenuSubMenu& menu, const OpenCallback& open)
{
    MenuItemList items;
    const auto add = [&](StringRef name, StringRef label, ActionEvent::Action action, ActionEvent::Predicate enabled) {
        items.Add(MakePtr<MenuButton>(MakePtr<ActionEvent>(name, label, std::move(action), std::move(enabled))));
    };
    // Binding copies the path into both callbacks, so an item keeps its file after the loop and
    // after the stored list changes. A file that no longer exists stays listed but disabled.
    for (const Path& file : CurrentPreferences().RecentProjects())
        add("", file.ToNativeString(), std::bind_front(open, file), std::bind_front(FileSystem::IsFile, file));
    if (items.IsEmpty()) {
        // Fills both roles of the placeholder: as the predicate it keeps the item disabled, and as
        // the action it does nothing, its result being dropped.
        const auto never = [] { return false; };
        add("empty_project", "最近のプロジェクトはありません", never, never);
    }
    menu.SetItems(std::move(items));
}

}

MenuItemList CreateMainMenu(const ActionList& commands, OpenCallback openRecentProject)
{
    const auto recentProjects = MakePtr<MenuSubMenu>(RecentProjects, "最近使用したプロジェクト");
    // Holds the submenu by reference, not by pointer: a pointer stored in the submenu's own event
    // would keep it alive for good.
    recentProjects->Opening +=
        [&menu = *recentProjects, open = std::move(openRecentProject)] { RebuildRecentProjectsMenu(menu, open); };

    const auto menu = [&](StringRef name, StringRef label, std::initializer_list<StringRef> entries) {
        MenuItemList items;
        for (const StringRef entry : entries) {
            // The two marks are tested first, since whatever is left is looked up as a command; a
            // new entry therefore needs a command of the same name.
            if (entry == Line)
                items.Add(MakePtr<MenuSeparator>());
            else if (entry == RecentProjects)
                items.Add(recentProjects);
            else
                items.Add(MakePtr<MenuButton>(FindActionByName(commands, entry)));
        }
        return MakePtr<MenuSubMenu>(name, label, std::move(items));
    };
    return {
        menu("file", "ファイル",
            {"ImportPPTFile", Line, "OpenProject", "SaveProject", "SaveProjectAs", RecentProjects, Line,
                "ExportByFullCapture", "ExportEmbPPTX", Line, "Preferences", "KeyShortcuts", Line, "Exit"}),
        menu("edit", "編集",
            {"Undo", "Redo", Line, "Cut", "Copy", "Paste", "Mute", Line, "PreviousSlide", "NextSlide", Line, "OpenPPTX",
                "SyncPPTX", "CapturePptSlide", Line, "BulkOperations", Line, "TextSearch", "TextReplace", Line,
                "ImportSetting", "ProjectInfo"}),
        menu("preview", "再生", {"PlayPause", "PlaySlide"}),
        menu("help", "ヘルプ", {"StartGuide", "Help", "Contact", Line, "Version"}),
    };
}

}
