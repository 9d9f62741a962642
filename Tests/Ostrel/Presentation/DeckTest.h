/*
 * Gives presentation tests a temporary folder, a PowerPointManager and short ways to write a deck,
 * open it and read its slides back as a Value. write uses one file name, so a test that needs two
 * decks at once has to name the other itself. pick and countClicks reduce the slides to what a
 * test compares.
 */
#pragma once

#include "Ostrel/Presentation/PowerPointManager.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <gmock/gmock.h>

namespace Testing {

class DeckTest : public testing::Test {
protected:
    using Value = Zorlin::Property::Value;

    std::string write(const std::vector<TestSlide>& slides) const { return WriteDeck(folder / "deck.pptx", slides); }
    std::shared_ptr<Ostrel::PowerPointPresentation> open(const std::string& file) const
    {
        return manager->Open(file, false, true);
    }
    Value readSlides(const std::string& file) const { return open(file)->ToValue()["Slides"]; }

    /// One member of each element of an array.
    static Value pick(const Value& array, const char* key)
    {
        Value picked = Value::CreateArray();
        for (const Value& element : array.AsArray())
            picked.Append(element[key]);
        return picked;
    }

    static int countClicks(const Value& slide)
    {
        // An effect counts as a click when its "Trigger" is 1.
        return std::ranges::count(pick(slide["TimeLine"]["MainSequence"], "Trigger").AsArray(), Value(1));
    }

    static Value json(const char* text) { return Value::ParseJson(text); }

    // Declared before manager, so the folder outlives it: members are destroyed in reverse order.
    const TemporaryFolder folder;
    const std::shared_ptr<Ostrel::PowerPointManager> manager = Ostrel::PowerPointManager::Create();
};

}
