/*
 * Turns dice rolls into one mouse or keyboard gesture on the running program. MakeOne draws a
 * gesture by weight, and the gesture draws its point, text or keys through the pick helpers, which
 * log the choice before the input is sent. The targets are a snapshot of what shows, so RandomUse
 * builds a new object for each step. The choices come from the Dice that the caller shares, so
 * adding, dropping or reordering a draw changes what a seed does from there on.
 */
#include "Tests/Drivers/RandomUse/RandomGestures.h"

#include <iostream>

namespace Testing {

using namespace Zorlin;

namespace {

// None has a "/", so a file dialog that opens in the middle of one cannot be led out of its folder.
constexpr StringRef Texts[]{"あ", "こんにちは", "今日は晴れ。", "キャッシュ", "ヴぁっー", "、", "？", "𠮷😀", "ｶﾞ",
    "abc", "Hello, world. ", "0", "12", "-3.5", "99999999999", " ", "[", "]", "\n", "\n\n", "\n[クリック]\n",
    "\n[0.2秒]\n", "[2s]", "ねこ\n", "7\n"};
constexpr StringRef EditingKeys[]{"Enter", "Back", "Back", "Del", "Del", "Left", "Right", "Up", "Down", "Home", "End",
    "Shift+Left", "Shift+Right", "Shift+Up", "Shift+Down", "Shift+Home", "Shift+End", "Ctrl+Left", "Ctrl+Right",
    "Ctrl+Home", "Ctrl+End", "Tab", "Shift+Tab"};
// Pick gives each entry the same chance, so repeating one raises its weight: with 19 entries,
// Ctrl+Z comes up twice as often as Ctrl+Y.
constexpr StringRef Shortcuts[]{"Ctrl+Z", "Ctrl+Z", "Ctrl+Y", "Ctrl+A", "Ctrl+C", "Ctrl+X", "Ctrl+V", "Ctrl+V",
    "Ctrl+P", "Ctrl+P", "Space", "PageUp", "PageDown", "Alt+/", "Ctrl+S", "Ctrl+F", "Ctrl+H", "Ctrl+B", "Del"};
constexpr StringRef Menus[]{"file", "edit", "edit", "preview", "help"};

// Each of these draws much that can be clicked, so it is aimed at more often than a button is.
constexpr StringRef RichWidgets[]{"scriptEditor", "scriptEditor", "TokenEditPanel", "TokenEditPanel", "listBox"};
// They open the deck in LibreOffice, which is not on trial.
constexpr StringRef AvoidedWidgets[]{"OpenPPTX", "openPptButton"};

}

RandomGestures::RandomGestures(ProgramDriver& program, Dice& dice, std::vector<Target> targets)
    : m_program(program)
    , m_dice(dice)
    , m_targets(std::move(targets))
{
}

void RandomGestures::MakeOne()
{
    using Self = RandomGestures;
    // The weights have to add up to 100. With less, a high roll would run past the table and the
    // search result could not be dereferenced.
    static constexpr std::pair<void (Self::*)(), int> Percentages[]{{&Self::click, 28}, {&Self::clickWithModifier, 3},
        {&Self::doubleClick, 6}, {&Self::rightClick, 4}, {&Self::turnWheel, 4}, {&Self::drag, 7}, {&Self::dragEdge, 2},
        {&Self::dragWithKeys, 7}, {&Self::type, 10}, {&Self::pressEditingKeys, 7}, {&Self::pressShortcut, 9},
        {&Self::undoAndRedo, 3}, {&Self::openMenu, 5}, {&Self::CloseTopWindow, 5}};

    // Neither an open menu nor a small popup is worth many steps.
    constexpr std::size_t FewTargets = 5;
    const auto menuItems = select([](const Target& target) { return target.Path.Contains("/MenuPanel"); });
    // Four times in five an open menu gets the click. The temporary object knows only the menu's
    // items but shares the dice, so the sequence of draws goes on.
    if (!menuItems.empty() && !m_dice.OneIn(5))
        return RandomGestures(m_program, m_dice, menuItems).click();
    if (m_targets.size() < FewTargets && m_dice.OneIn(3))
        return CloseTopWindow();

    int roll = m_dice.Between(1, 100);
    // The predicate lowers the roll entry by entry until it is used up. A roll of 30 leaves 2
    // after click's 28, and clickWithModifier's 3 bring that to -1, so it is chosen.
    const auto chosen = std::ranges::find_if(Percentages, [&](auto entry) { return (roll -= entry.second) <= 0; });
    (this->*chosen->first)();
}

void RandomGestures::CloseTopWindow()
{
    std::cout << " close the top window" << std::flush;
    // A popup goes with a click beside it, and the middle of the menu bar is empty.
    m_program.Click(m_program.CenterOf("/MainWindow/MenuBar"));
    // Asked only after the click, which may already have closed a popup. Comparing titles keeps
    // Alt+F4 away from the main window.
    const auto active = m_program.GetDesktop().GetActiveWindow();
    const auto title = m_program.WaitForWidget("/MainWindow")["Text"].AsString();
    if (active && active->title != title)
        press("Alt+F4");
    // The guide stays beside the main window.
    m_program.Request(Property::Value::CreateObject({{"com", "close"}, {"path", "GuideWindow"}}));
}

void RandomGestures::click()
{
    std::cout << " click";
    m_program.Click(pickPoint());
}

void RandomGestures::clickWithModifier()
{
    const StringRef modifier = m_dice.OneIn(2) ? "Shift" : "Ctrl";
    std::cout << ' ' << modifier;
    m_program.HoldKey(modifier, true);
    click();
    // Without the release, the modifier would stay down for the gestures that follow.
    m_program.HoldKey(modifier, false);
}

void RandomGestures::doubleClick()
{
    std::cout << " double-click";
    m_program.DoubleClick(pickPoint());
}

void RandomGestures::rightClick()
{
    std::cout << " right-click";
    m_program.Click(pickPoint(), MouseButton::Right);
}

void RandomGestures::turnWheel()
{
    const int notches = m_dice.Between(-6, 6);
    std::cout << " wheel " << notches;
    m_program.TurnWheel(pickPoint(), notches);
}

void RandomGestures::drag()
{
    std::cout << " drag";
    const Vector2I start = pickPoint();
    m_program.Drag(start, pickDragEnd(start));
}

// A splitter's bar is no widget. It lies just past the edge of a panel, as does the border of a window.
void RandomGestures::dragEdge()
{
    constexpr int PanelSide = 150;
    // A bare function pointer is expected, so the lambda may capture nothing. It can still read
    // PanelSide because that is a constant expression.
    const auto panels
        = select([](const Target& target) { return std::min(target.Bounds.width, target.Bounds.height) > PanelSide; });
    if (panels.empty())
        return;

    std::cout << " drag an edge of";
    const Target& panel = m_dice.Pick(panels);
    const Vector2I inside = pickPointIn(panel);
    // One coordinate moves to the edge and the other stays random, so the grab can fall anywhere
    // along that side. The log shows the inside point, not this one.
    const Vector2I start
        = m_dice.OneIn(2) ? Vector2I{panel.Bounds.Right(), inside.y} : Vector2I{inside.x, panel.Bounds.Bottom()};
    m_program.Drag(start, pickDragEnd(start));
}

void RandomGestures::dragWithKeys()
{
    std::cout << " hold";
    const Vector2I start = pickPoint();
    m_program.MoveMouse(start);
    m_program.PressButton();
    // The keys arrive while the button is down, in the middle of a drag. Each move is measured
    // from the start, not from the previous stop.
    for (int count = m_dice.Between(1, 3); count > 0; --count) {
        m_program.MoveMouse(pickDragEnd(start));
        press(m_dice.OneIn(3) ? m_dice.Pick(EditingKeys) : m_dice.Pick(Shortcuts));
    }
    m_program.MoveMouse(pickDragEnd(start));
    m_program.ReleaseButton();
}

void RandomGestures::type()
{
    // Half the time the text goes to whatever has the focus already.
    if (m_dice.OneIn(2))
        click();
    const StringRef text = m_dice.Pick(Texts);
    // As JSON, a line break is printed as an escape, so the log entry stays on one line.
    std::cout << " type " << Property::Value(text).ToJsonString() << std::flush;
    m_program.Type(text);
}

void RandomGestures::pressEditingKeys()
{
    for (int count = m_dice.Between(1, 5); count > 0; --count)
        press(m_dice.Pick(EditingKeys));
}

void RandomGestures::pressShortcut()
{
    press(m_dice.Pick(Shortcuts));
}

void RandomGestures::undoAndRedo()
{
    for (const StringRef chord : {"Ctrl+Z", "Ctrl+Y"}) {
        // Both counts are drawn separately, so there may be more redos than undos, or fewer.
        for (int count = m_dice.Between(1, 8); count > 0; --count)
            press(chord);
    }
}

void RandomGestures::openMenu()
{
    // Does nothing if the menu drawn is not among the targets.
    if (const Target* menu = findTarget("MenuBar/" + m_dice.Pick(Menus))) {
        std::cout << " open";
        m_program.Click(pickPointIn(*menu));
    }
}

void RandomGestures::press(StringRef chord)
{
    std::cout << ' ' << chord << std::flush;
    m_program.PressKeys(chord);
}

std::vector<RandomGestures::Target> RandomGestures::select(bool (*condition)(const Target&)) const
{
    std::vector<Target> selected;
    std::ranges::copy_if(m_targets, std::back_inserter(selected), condition);
    return selected;
}

const RandomGestures::Target* RandomGestures::findTarget(StringRef name) const
{
    // The slash makes the name match whole path parts: "MenuBar/file" fits
    // "/MainWindow/MenuBar/file". The pointer returned is valid as long as this object.
    const auto found
        = std::ranges::find_if(m_targets, [&](const Target& target) { return target.Path.ends_with("/" + name); });
    return found == m_targets.end() ? nullptr : &*found;
}

Vector2I RandomGestures::pickPoint()
{
    while (true) {
        // If the rich widget drawn is not showing, any target may be picked instead.
        const Target* rich = m_dice.OneIn(2) ? findTarget(m_dice.Pick(RichWidgets)) : nullptr;
        const Vector2I point = pickPointIn(rich ? *rich : m_dice.Pick(m_targets));
        const auto isHit = [&](StringRef name) { return findTarget(name) && findTarget(name)->Bounds.Contains(point); };
        // A point on an avoided widget is drawn again, even if another target was aimed at. It has
        // been printed by then, so the last point in the log is the one used.
        if (std::ranges::none_of(AvoidedWidgets, isHit))
            return point;
    }
}

Vector2I RandomGestures::pickPointIn(const Target& target)
{
    const RectI& bounds = target.Bounds;
    // Between includes both ends, hence the -1.
    const Vector2I point{m_dice.Between(bounds.x, bounds.Right() - 1), m_dice.Between(bounds.y, bounds.Bottom() - 1)};
    std::cout << ' ' << target.Path << " (" << point.x << ", " << point.y << ')' << std::flush;
    return point;
}

Vector2I RandomGestures::pickDragEnd(Vector2I start)
{
    constexpr int Reach = 80;
    std::cout << " to";
    if (m_dice.OneIn(3))
        return pickPoint();
    // This end may lie outside the targets, and it is not checked against the avoided widgets.
    const Vector2I offset{m_dice.Between(-Reach, Reach), m_dice.Between(-Reach, Reach)};
    // The sign marks an offset, as in "(+12, -80)". It is switched off again because the stream
    // would keep it for later numbers.
    std::cout << std::showpos << " (" << offset.x << ", " << offset.y << ')' << std::noshowpos << std::flush;
    return start + offset;
}

}
