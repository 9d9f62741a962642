/*
 * Drives the menu bar, nested menus and context menus with simulated mouse input and reads the
 * outcome from the window's child frames and a string of the commands that ran. The fixture's
 * command helper builds items that append their name to that string. The steps within a test build
 * on each other, since hovering acts differently once a menu is open.
 */
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Gui/GuiTest.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/MenuBar.h"

namespace {

using namespace Zorlin;
using namespace Zorlin::GUI;

class MenuTest : public Testing::GuiTest {
protected:
    // The name is captured as a bare pointer, so it must outlive the menu, as a string literal
    // does.
    Ptr<MenuItem> command(const char* name, ActionEvent::Predicate canExecute = {})
    {
        const auto run = [this, name] {
            EXPECT_TRUE(window->GetChildFrames().IsEmpty()) << "the menu closes first";
            chosen += name;
        };
        return MakePtr<MenuButton>(MakePtr<ActionEvent>(name, name, run, std::move(canExecute)));
    }

    static bool isOpen(StringRef menuName) { return !FindWidgetsByPath("MenuPanel:" + menuName).IsEmpty(); }

    Ptr<Widget> content = MakePtr<Widget>();
    Ptr<Window> window = ShowInWindow(content);
    std::string chosen;
};

TEST_F(MenuTest, BarOpensSwitchesAndRunsNestedCommands)
{
    const auto recent = MakePtr<MenuSubMenu>("recent", "Recent");
    // The submenu starts without items and is filled as it opens, so Find can reach "latest" only
    // after that.
    recent->Opening += [&] { recent->SetItems({command("latest")}); };
    window->SetMainMenu({
        MakePtr<MenuSubMenu>("file", "File", MenuItemList{command("open"), recent}),
        MakePtr<MenuSubMenu>("edit", "Edit", MenuItemList{command("undo")}),
    });

    // Hovering opens nothing while the whole bar is closed.
    MoveMouse(CenterOf(*Find("edit")));
    EXPECT_FALSE(isOpen("edit"));
    Click(*Find("edit"));
    // A further click on the same title must not leave the menu closed.
    Click(*Find("edit"));
    EXPECT_TRUE(isOpen("edit"));
    // With one menu open, hovering over another title is enough to switch, which leaves "file"
    // open for the next steps.
    MoveMouse(CenterOf(*Find("file")));
    EXPECT_FALSE(isOpen("edit"));

    MoveMouse(CenterOf(*Find("recent")));
    EXPECT_TRUE(isOpen("recent"));
    MoveMouse(CenterOf(*Find("open")));
    EXPECT_FALSE(isOpen("recent"));
    MoveMouse(CenterOf(*Find("recent")));
    Click(*Find("latest"));
    EXPECT_EQ(chosen, "latest");
    EXPECT_FALSE(Find<MenuBarItemWidget>("file")->IsOpen());

    Click(*Find("file"));
    Click(*content);
    EXPECT_FALSE(isOpen("file"));

    Click(*Find("file"));
    MoveMouse(CenterOf(*Find("recent")));
    // The new window takes the activation away. The menus may close a little later, hence the
    // pumping.
    Show(MakePtr<Window>());
    EXPECT_TRUE(PumpUntil([&] { return window->GetChildFrames().IsEmpty(); })) << "another window became active";
}

TEST_F(MenuTest, ContextMenuClosesAsAWhole)
{
    bool isEnabled = true;
    int closings = 0;
    const auto showMenu = [&] {
        const MenuItemList nested{command("inner", [&] { return isEnabled; })};
        content->ShowPopupMenu({50, 50},
            {command("never", [] { return false; }), MakePtr<MenuSubMenu>("sub", "Sub", nested)},
            [&](const Ptr<Widget>&, int) { ++closings; });
        Settle();
        // Clicking a disabled item must not close the menu, or "sub" could not be found on the
        // next line.
        Click(*Find("never"));
        MoveMouse(CenterOf(*Find("sub")));
    };

    showMenu();
    Click(*Find("inner"));
    EXPECT_EQ(chosen, "inner");

    showMenu();
    // The item was enabled when the menu opened. Changing this now shows that the predicate
    // decides at the click.
    isEnabled = false;
    Click(*Find("inner"));
    EXPECT_EQ(chosen, "inner") << "the action is asked again when it is to run";

    showMenu();
    Click(At(*content, {600, 400}));
    EXPECT_TRUE(window->GetChildFrames().IsEmpty());
    EXPECT_EQ(GetManager().GetModalFrame(), nullptr);
    // One call for each menu shown: the nested panel adds none, and it makes no difference whether
    // a command ran.
    EXPECT_EQ(closings, 3);
}

TEST_F(MenuTest, SeparatorsShowOnlyBetweenItems)
{
    // "-" is a separator, and "h" an item that is hidden.
    const std::pair<std::string, std::string> cases[] = {{"-a--a-", "a-a"}, {"aa-", "aa"}, {"a-h", "a-"}, {"", ""}};
    // In "-a--a-" the outer separators go and the double one shrinks to one. In "a-h" the hidden
    // item gets no widget but still counts as a neighbour, so the separator before it stays.
    for (const auto& [pattern, expected] : cases) {
        MenuItemList items;
        for (const char kind : pattern) {
            if (kind == '-')
                items.Add(MakePtr<MenuSeparator>());
            else
                items.Add(MakePtr<MenuButton>(nullptr, [kind] { return kind != 'h'; }));
        }
        const auto panel = MakePtr<MenuPanel>(items);
        std::string shown;
        for (const auto& widget : panel->GetMainWidget()->GetChildren())
            shown += widget.As<MenuButtonWidget>() ? 'a' : '-';
        EXPECT_EQ(shown, expected);
        // The panel still reports the items that it does not show.
        EXPECT_EQ(panel->Inspect()["Items"].Size(), pattern.size());
    }
}

TEST_F(MenuTest, ExtraWidgetsKeepRightWithoutCoveringItems)
{
    const auto bar = MakePtr<MenuBar>(MenuItemList{MakePtr<MenuSubMenu>("file", "File")});
    const auto button = MakePtr<Button>();
    bar->AddItem(button);
    EXPECT_FAILURE(bar->AddItem(button), AlreadyContainException, "wid");
    bar->SetSize({500, 32});
    EXPECT_EQ(button->GetBounds().Right(), 500);
    bar->SetSize({100, 32});
    // At a width of 100 the button gives up the right edge and starts where the last menu title
    // ends.
    EXPECT_EQ(button->GetBounds().x, bar->GetChild(0)->GetBounds().Right());
}

}
