#pragma once

#include "Tests/Drivers/RandomUse/Dice.h"
#include "Tests/Support/Gui/ProgramDriver.h"

namespace Testing {

// What an aimless user does to the widgets that show at one moment. Each gesture prints itself before it is made.
class RandomGestures {
public:
    struct Target {
        Zorlin::String Path;
        Zorlin::RectI Bounds; // In screen pixels.
    };

    // There has to be a target.
    RandomGestures(ProgramDriver& program, Dice& dice, std::vector<Target> targets);

    void MakeOne();
    // Closes the menu, popup or dialog that is on top, if there is one.
    void CloseTopWindow();

private:
    void click();
    void clickWithModifier();
    void doubleClick();
    void rightClick();
    void turnWheel();
    void drag();
    void dragEdge();
    void dragWithKeys();
    void type();
    void pressEditingKeys();
    void pressShortcut();
    void undoAndRedo();
    void openMenu();

    void press(Zorlin::StringRef chord);
    std::vector<Target> select(bool (*condition)(const Target&)) const;
    const Target* findTarget(Zorlin::StringRef name) const;
    Zorlin::Vector2I pickPoint();
    Zorlin::Vector2I pickPointIn(const Target& target);
    Zorlin::Vector2I pickDragEnd(Zorlin::Vector2I start);

    ProgramDriver& m_program;
    Dice& m_dice;
    const std::vector<Target> m_targets;
};

}
