/*
 * Checks how the slides of a changed deck are traced back to those of the old one when their names
 * are no help. MakeRenumberedSlides builds both decks from short texts, and MatchSlides gives for
 * each slide of the new deck the index of its old slide, or nothing if it is new.
 */
#include "QuillonLib/Editor/SlideMatching.h"

#include <gtest/gtest.h>

namespace Quillon {
namespace {

using namespace Zorlin;
using namespace PptObjects;

// A slide for each text, named as LibreOffice names them.
SlideSnapshots MakeRenumberedSlides(StringRef texts)
{
    SlideSnapshots slides;
    // An empty piece, as in "一||二", becomes a slide without text, like one that holds just a
    // picture.
    for (const String& text : String(texts).Split("|")) {
        const auto shape = std::make_shared<PptShape>();
        shape->TextFrame = std::make_shared<PptTextFrame>();
        shape->TextFrame->Paragraphs = {text};
        const auto slide = std::make_shared<PptSlide>();
        // Counts from 256 by place in both decks, so an inserted slide takes the name that its
        // follower had.
        slide->Name = String::Format("Slide{}", 256 + slides.Count());
        slide->Shapes = {shape};
        slides.Add(slide);
    }
    return slides;
}

TEST(SlideMatching, RenumberedSlidesAreKnownByTheirTextsAndNeighbours)
{
    // `matches` has one character for each slide of `now`. "三|二" gives "21", as the first was at
    // index 2 and the second at index 1, and "+" marks a new slide.
    const struct {
        StringRef what;
        StringRef before;
        StringRef now;
        StringRef matches;
    } cases[] = {
        {"inserted", "一|二", "一||二", "0+1"},
        {"removed and moved", "一|二|三", "三|二", "21"},
        {"rewritten in its place", "一|二|三", "新|一|別|三", "+012"},
        {"edited and moved", "今年の売上の推移|来年の計画について", "来年の計画についての案|新|今年の売上の推移表",
            "1+0"},
        {"one of two equal ones removed", "一|問|二|問", "一|二|問", "023"},
        {"inserted before pictures", "一|||二", "一|新|||二", "0+123"},
        {"a picture moved", "一||二", "一|二|", "021"},
        {"replaced elsewhere", "一|二|三", "一|三|新", "02+"},
    };
    for (const auto& each : cases) {
        std::string found;
        for (const auto index : MatchSlides(MakeRenumberedSlides(each.before), MakeRenumberedSlides(each.now)))
            found += index ? std::to_string(*index) : "+";
        EXPECT_EQ(found, each.matches) << each.what;
    }
}

}
}
