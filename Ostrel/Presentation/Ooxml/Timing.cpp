/*
 * Turns a slide's timing tree and transition element into the plain values of EffectInfo and
 * SlideTransition. FindRootTimeNode leads to FindMainSequence, FindEffects lists the effects below
 * a time node, and ReadEffect reads one of them. The functions share no state but constant lookup
 * tables, and they change nothing in the document. A missing element comes through as an empty
 * node and ends in defaults, so callers need not test each level. FormatMilliseconds goes the
 * other way, from seconds to the file's text.
 */
#include "Ostrel/Presentation/Ooxml/Timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ostrel::Ooxml {

using namespace Zorlin;

namespace {

// Values of PowerPoint's entry-effect enumeration, which project files store. Each stands for its whole family, and
// the effects that are not listed count as appearing.
namespace EntryEffect {
constexpr int Cut = 257;
constexpr int Random = 513;
constexpr int Blinds = 769;
constexpr int Checkerboard = 1025;
constexpr int Cover = 1281;
constexpr int Dissolve = 1537;
constexpr int Fade = 1793;
constexpr int Uncover = 2049;
constexpr int RandomBars = 2305;
constexpr int Wipe = 2817;
constexpr int Box = 3073;
constexpr int Fly = 3329;
constexpr int Split = 3585;
constexpr int Appear = 3844;
constexpr int Push = 3852;
}

constexpr int Thousandths = 1000; // The unit of times (in seconds) and of repeat counts.

template <typename Key>
int lookUpEntryEffect(const std::map<Key, int>& effects, const Key& key)
{
    const auto found = effects.find(key);
    return found == effects.end() ? EntryEffect::Appear : found->second;
}

int readEntrance(Node effect)
{
    using namespace EntryEffect;
    // Only presets of the class "entr" are looked up: number 10 gives Fade, and a number that is
    // not listed gives Appear. For another class, such as an exit, the answer is 0, which means no
    // entrance at all.
    static const std::map<int, int> byPreset = {{2, Fly}, {3, Blinds}, {4, Box}, {5, Checkerboard}, {9, Dissolve},
        {10, Fade}, {14, RandomBars}, {16, Split}, {22, Wipe}, {24, Random}};
    return GetText(effect, "presetClass") == "entr" ? lookUpEntryEffect(byPreset, effect.attribute("presetID").as_int())
                                                    : 0;
}

int readTransitionEffect(Node transition)
{
    using namespace EntryEffect;
    static const std::map<StringRef, int> byName = {{"cut", Cut}, {"random", Random}, {"blinds", Blinds},
        {"checker", Checkerboard}, {"cover", Cover}, {"dissolve", Dissolve}, {"fade", Fade}, {"pull", Uncover},
        {"randomBar", RandomBars}, {"wipe", Wipe}, {"zoom", Box}, {"split", Split}, {"push", Push}};
    for (const Node child : transition) {
        const StringRef name = LocalName(child);
        // The first element that is neither the sound nor the extension list decides. A transition
        // that holds only a sound therefore ends in 0, and ReadTransition then gives it no
        // duration.
        if (child.type() == pugi::node_element && name != "sndAc" && name != "extLst")
            return lookUpEntryEffect(byName, name);
    }
    return 0;
}

// "indefinite" reads as 0.
float readSeconds(pugi::xml_attribute milliseconds)
{
    return static_cast<float>(milliseconds.as_uint()) / Thousandths;
}

float readTransitionDuration(Node transition)
{
    // The exact duration is in an extension's namespace, so it is matched by its suffix under
    // whatever prefix. It goes before the coarse speed: ":dur" of 1500 gives 1.5 seconds even
    // where "spd" is "slow". With neither attribute the result is 0.5.
    const auto exact
        = transition.find_attribute([](pugi::xml_attribute each) { return StringRef(each.name()).ends_with(":dur"); });
    if (exact)
        return readSeconds(exact);
    const StringRef speed = GetText(transition, "spd");
    return speed == "slow" ? 1.0f : speed == "med" ? 0.75f : 0.5f;
}

// An empty answer also marks a time node that is no effect, which is how FindEffects knows to look
// further down.
std::optional<EffectTrigger> readTrigger(Node timeNode)
{
    const StringRef type = GetText(timeNode, "nodeType");
    if (type == "clickEffect")
        return EffectTrigger::OnPageClick;
    if (type == "withEffect")
        return EffectTrigger::WithPrevious;
    if (type == "afterEffect")
        return EffectTrigger::AfterPrevious;
    return std::nullopt;
}

float directionCount(Node timeNode)
{
    // A node that reverses itself plays forth and back, and so takes twice its time.
    return timeNode.attribute("autoRev").as_bool() ? 2 : 1;
}

// An effect lasts until the last of its behaviours has ended.
float readEffectDuration(Node effect)
{
    float end = 0;
    // A behaviour with a delay of 500 and a "dur" of 1000 that reverses itself ends at 0.5 + 1 * 2
    // = 2.5 seconds. If the effect reverses as well, the result is 5. An "indefinite" duration
    // adds nothing.
    for (const Node behaviour : Descendants(Child(effect, "childTnLst"), "cTn"))
        end = std::max(end, ReadDelay(behaviour) + readSeconds(behaviour.attribute("dur")) * directionCount(behaviour));
    return end * directionCount(effect);
}

}

Node FindRootTimeNode(Node timing)
{
    return Find(timing, {"tnLst", "par", "cTn"});
}

Node FindMainSequence(Node timing)
{
    for (const Node sequence : GetChildTimeNodes(FindRootTimeNode(timing))) {
        if (GetText(sequence, "nodeType") == "mainSeq")
            return sequence;
    }
    return {};
}

List<Node> GetChildTimeNodes(Node timeNode)
{
    List<Node> children;
    for (const Node element : Child(timeNode, "childTnLst")) {
        // Containers have their "cTn" as a direct child. Behaviours keep theirs one level deeper,
        // in "cBhvr", and are passed over here.
        if (const Node child = Child(element, "cTn"))
            children.Add(child);
    }
    return children;
}

List<Node> FindEffects(Node timeNode)
{
    List<Node> effects;
    for (const Node child : GetChildTimeNodes(timeNode)) {
        // The search stops at an effect and does not enter it; groups and steps are searched depth
        // first, which yields the playing order.
        const List<Node> found = readTrigger(child) ? List<Node>{child} : FindEffects(child);
        effects.insert(effects.end(), found.begin(), found.end());
    }
    return effects;
}

float ReadDelay(Node timeNode)
{
    return readSeconds(Find(timeNode, {"stCondLst", "cond"}).attribute("delay"));
}

EffectInfo ReadEffect(Node effect)
{
    const Node target = Child(effect, "childTnLst").find_node([](Node node) { return LocalName(node) == "spTgt"; });
    const Node paragraphs = Find(target, {"txEl", "pRg"});
    // The file counts paragraphs from 0 and EffectInfo from 1. The upper bound leaves room for the
    // addition below, which would otherwise overflow on the largest int.
    const int paragraphIndex = std::clamp(paragraphs.attribute("st").as_int(), 0, std::numeric_limits<int>::max() - 1);
    // Repeat counts are in thousandths, so 3000 gives 3, while "indefinite", a missing count and
    // anything below 1000 give 0. Whoever multiplies by the count must allow for that, as
    // ReplaceClicksByTimes does.
    return {
        .shapeId = static_cast<int>(target.attribute("spid").as_uint()),
        .trigger = readTrigger(effect).value_or(EffectTrigger::WithPrevious),
        .duration = readEffectDuration(effect),
        .triggerDelayTime = ReadDelay(effect),
        .repeatCount = static_cast<int>(effect.attribute("repeatCount").as_uint() / Thousandths),
        .repeatDuration = readSeconds(effect.attribute("repeatDur")),
        .targetParagraph = paragraphs ? paragraphIndex + 1 : EffectInfo::WholeShape,
        .entryEffect = readEntrance(effect),
        .controlsMedia = GetText(effect, "presetClass") == "mediacall",
    };
}

SlideTransition ReadTransition(Node transition)
{
    const int entryEffect = readTransitionEffect(transition);
    // The presence of "advTm" turns on the timed advance, not its value: "0" means to advance at
    // once. A missing "advClick" means that clicks do advance.
    return {
        .entryEffect = entryEffect,
        .duration = entryEffect > 0 ? readTransitionDuration(transition) : 0,
        .advanceOnClick = transition.attribute("advClick").as_bool(true),
        .advanceOnTime = !transition.attribute("advTm").empty(),
        .advanceTime = readSeconds(transition.attribute("advTm")),
    };
}

String FormatMilliseconds(double seconds)
{
    // The file counts thousandths in an unsigned int, and a longer time is given the longest that it holds.
    constexpr auto longest = std::numeric_limits<unsigned>::max();
    const double thousandths = std::round(seconds * Thousandths);
    // Written as a negation so that NaN also ends here, along with zero and negative times. None
    // of these may reach the cast below, whose result would be undefined for NaN and for negative
    // numbers. 0.0004 seconds rounds to "0" too.
    if (!(thousandths > 0))
        return "0";
    // The comparison comes before the cast, because converting a double beyond the range of
    // unsigned is undefined.
    return String::Format(
        "{}", thousandths < static_cast<double>(longest) ? static_cast<unsigned>(thousandths) : longest);
}

}
