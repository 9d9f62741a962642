/*
 * Rewrites a slide's timing tree in place, so that sounds start by themselves and clicks can
 * become fixed times. The edits meet in the opening step, which getOpeningStep finds or builds by
 * way of getMainSequence and getRoot, each adding its own level if it is missing. All new time
 * nodes draw their ids from the one counter that the constructor sets. PostponeAfterEffects has to
 * run before ReplaceClicksByTimes, which leaves no click triggers to hand the changes to.
 */
#include "Ostrel/Presentation/Ooxml/TimingEditor.h"

#include "Ostrel/Presentation/Ooxml/Timing.h"

#include <algorithm>
#include <set>

namespace Ostrel::Ooxml {

using namespace Zorlin;

namespace {

constexpr StringRef RootXml
    = R"(<p:tnLst><p:par><p:cTn id="{}" dur="indefinite" restart="never" nodeType="tmRoot"/></p:par></p:tnLst>)";

constexpr StringRef MainSequenceXml = R"(
<p:seq concurrent="1" nextAc="seek">
  <p:cTn id="{}" dur="indefinite" nodeType="mainSeq"/>
  <p:prevCondLst><p:cond evt="onPrev" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:prevCondLst>
  <p:nextCondLst><p:cond evt="onNext" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:nextCondLst>
</p:seq>)";

// Either condition can start the group. The first alone would wait for a click; the second starts
// it as soon as the sequence with the given id begins.
constexpr StringRef OpeningGroupXml = R"(
<p:par><p:cTn id="{group}" fill="hold">
  <p:stCondLst>
    <p:cond delay="indefinite"/>
    <p:cond evt="onBegin" delay="0"><p:tn val="{sequence}"/></p:cond>
  </p:stCondLst>
  <p:childTnLst>
    <p:par><p:cTn id="{step}" fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst></p:cTn></p:par>
  </p:childTnLst>
</p:cTn></p:par>)";

// The command takes no time of its own, so the effects that follow it do not wait for the sound.
constexpr StringRef MediaEffectXml = R"(
<p:par><p:cTn id="{effect}" presetID="1" presetClass="mediacall" presetSubtype="0" fill="hold" nodeType="withEffect">
  <p:stCondLst><p:cond delay="{delay}"/></p:stCondLst>
  <p:childTnLst>
    <p:cmd type="call" cmd="{command}">
      <p:cBhvr><p:cTn id="{behaviour}" dur="1" fill="hold"/><p:tgtEl><p:spTgt spid="{shape}"/></p:tgtEl></p:cBhvr>
    </p:cmd>
  </p:childTnLst>
</p:cTn></p:par>)";

// The indefinite delay keeps the node from starting by itself: the "playFrom" command in the
// opening step does that. It also makes findWaitingMedia count the shape among the waiting ones.
constexpr StringRef AudioXml = R"(
<p:audio><p:cMediaNode vol="100000" showWhenStopped="0">
  <p:cTn id="{}" fill="hold" display="0">
    <p:stCondLst><p:cond delay="indefinite"/></p:stCondLst>
    <p:endCondLst><p:cond evt="onStopAudio" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:endCondLst>
  </p:cTn>
  <p:tgtEl><p:spTgt spid="{}"/></p:tgtEl>
</p:cMediaNode></p:audio>)";

Node getChildList(Node timeNode)
{
    const Node list = Child(timeNode, "childTnLst");
    return list ? list : AppendXml(timeNode, "<p:childTnLst/>");
}

bool waitsForClick(Node group)
{
    const List<Node> effects = FindEffects(group);
    // A group without effects counts as waiting. When the answer is false there is thus at least
    // one effect, and getOpeningStep can take the group's first child without a test.
    return effects.IsEmpty() || ReadEffect(effects.front()).trigger == EffectTrigger::OnPageClick;
}

double getTimeInGroup(Node effect)
{
    // Climbs from the effect's "cTn" over its "par" and the "childTnLst" to the step's "cTn", so
    // the effect must lie directly in a step. A step delay of 1.5 and an effect delay of 0.5 give
    // 2 seconds.
    const Node step = effect.parent().parent().parent();
    return static_cast<double>(ReadDelay(step)) + ReadDelay(effect);
}

// The ids of the sound and video shapes that do not start by themselves.
std::set<int> findWaitingMedia(Node timing)
{
    std::set<int> shapeIds;
    for (const Node media : Descendants(timing, "cMediaNode")) {
        const Node shape = Find(media, {"tgtEl", "spTgt"});
        // The delay is compared as text, since ReadDelay gives 0 for "indefinite" and could not
        // tell it from an immediate start.
        if (shape && GetText(Find(media, {"cTn", "stCondLst", "cond"}), "delay") == "indefinite")
            shapeIds.insert(static_cast<int>(shape.attribute("spid").as_uint()));
    }
    return shapeIds;
}

bool holdsEndlessEffect(Node step)
{
    // The value may be in a duration or in a repeat setting, so every attribute of each "cTn"
    // below the step is tried. Delays are on "cond" elements and do not count.
    return std::ranges::any_of(Descendants(step, "cTn"), [](Node timeNode) {
        return timeNode.find_attribute(
            [](pugi::xml_attribute each) { return StringRef(each.value()) == "indefinite"; });
    });
}

void startAt(Node effect, double seconds)
{
    // The old delay is lost here, so a caller that needs getTimeInGroup must ask for it first. The
    // new condition list goes in front, where the schema wants it.
    SetAttribute(effect, "nodeType", "withEffect");
    effect.remove_child(Child(effect, "stCondLst"));
    PrependXml(
        effect, String::Format(R"(<p:stCondLst><p:cond delay="{}"/></p:stCondLst>)", FormatMilliseconds(seconds)));
}

void removeFollowingSiblings(Node element)
{
    // Removing an empty node fails, which ends the loop after the last sibling.
    while (element.parent().remove_child(element.next_sibling())) { }
}

}

TimingEditor::TimingEditor(Node timing)
    : m_timing(timing)
{
    // New ids continue after the highest one present: with 1, 2 and 7 in the tree, the next is 8.
    // A repeated id would make references to time nodes ambiguous.
    for (const Node timeNode : Descendants(timing, "cTn"))
        m_lastId = std::max(m_lastId, timeNode.attribute("id").as_uint());
}

Node TimingEditor::getRoot()
{
    // A "tnLst" that does not lead to a root node is replaced as a whole, so that there are never
    // two of them.
    if (!FindRootTimeNode(m_timing)) {
        m_timing.remove_child(Child(m_timing, "tnLst"));
        PrependXml(m_timing, String::Format(RootXml, makeId()));
    }
    return FindRootTimeNode(m_timing);
}

Node TimingEditor::getMainSequence()
{
    const Node root = getRoot();
    if (!FindMainSequence(m_timing))
        PrependXml(getChildList(root), String::Format(MainSequenceXml, makeId()));
    return FindMainSequence(m_timing);
}

// The step that starts with the slide.
Node TimingEditor::getOpeningStep()
{
    const Node sequence = getMainSequence();
    const List<Node> groups = GetChildTimeNodes(sequence);
    // A step that was just built has no effects, so its group still counts as waiting for a click.
    // The caller must put an effect into it before this is called again, or another group is
    // inserted.
    if (!groups.IsEmpty() && !waitsForClick(groups.front()))
        return GetChildTimeNodes(groups.front()).front();

    // Taken before the call because the order in which arguments are evaluated is unspecified; two
    // calls of makeId among them could swap their numbers.
    const unsigned groupId = makeId();
    const Node group = PrependXml(getChildList(sequence),
        String::Format(OpeningGroupXml, fmt::arg("group", groupId), fmt::arg("step", makeId()),
            fmt::arg("sequence", sequence.attribute("id").as_uint())));
    return GetChildTimeNodes(Child(group, "cTn")).front();
}

void TimingEditor::addMediaCommand(StringRef command, int shapeId, double delay)
{
    const Node step = getOpeningStep();
    const unsigned effectId = makeId();
    AppendXml(getChildList(step),
        String::Format(MediaEffectXml, fmt::arg("effect", effectId), fmt::arg("behaviour", makeId()),
            fmt::arg("command", command), fmt::arg("delay", FormatMilliseconds(delay)), fmt::arg("shape", shapeId)));
}

void TimingEditor::AddSound(const SoundCue& cue)
{
    addMediaCommand("playFrom(0.0)", cue.shapeId, cue.delay);
    const Node audio = AppendXml(getChildList(getRoot()), String::Format(AudioXml, makeId(), cue.shapeId));
    // Music repeats without end, and "numSld" limits it to its slides. These attributes are on the
    // media node below the root, outside the opening step, so holdsEndlessEffect does not see
    // them.
    if (cue.musicSlideCount > 0) {
        SetAttribute(Child(audio, "cMediaNode"), "numSld", std::to_string(cue.musicSlideCount));
        SetAttribute(Find(audio, {"cMediaNode", "cTn"}), "repeatCount", "indefinite");
    }
}

void TimingEditor::HoldBackMedia()
{
    std::set<int> shapeIds = findWaitingMedia(m_timing);
    // A shape is spared only if a media command reaches it at time 0 before the first click. One
    // whose command comes at 2 seconds is stopped at the start and played by that command later.
    for (const Node effect : FindEffects(FindMainSequence(m_timing))) {
        const EffectInfo info = ReadEffect(effect);
        if (info.trigger == EffectTrigger::OnPageClick)
            break;
        if (info.controlsMedia && getTimeInGroup(effect) == 0)
            shapeIds.erase(info.shapeId);
    }
    for (const int shapeId : shapeIds)
        addMediaCommand("stop", shapeId, 0);
}

void TimingEditor::PostponeAfterEffects()
{
    List<Node> pending;
    for (const Node effect : FindEffects(FindMainSequence(m_timing))) {
        // Changes collected so far go to this click's effect before its own are collected, so a
        // change that belongs to the second click's effect waits for the third click. Moving them
        // only now also leaves each list intact while it is walked.
        if (ReadEffect(effect).trigger == EffectTrigger::OnPageClick) {
            for (const Node behaviour : std::exchange(pending, {}))
                getChildList(effect).append_move(behaviour);
        }
        for (const Node behaviour : Child(effect, "subTnLst")) {
            if (GetText(Find(behaviour, {"cBhvr", "cTn"}), "masterRel") == "nextClick")
                pending.Add(behaviour);
        }
    }
    // No click follows these, so their moment never comes, and left in place they would be carried
    // out at once.
    for (const Node behaviour : pending)
        behaviour.parent().remove_child(behaviour);
}

double TimingEditor::ReplaceClicksByTimes(const List<double>& clickTimes, double lastTime)
{
    // Comes before the effects are listed, since it may insert a group. The list below is a
    // snapshot, so effects can be moved while it is walked.
    const Node openingStep = getOpeningStep();
    const Node sequence = getMainSequence();
    int click = 0;
    double groupStart = 0;
    double end = 0;
    for (const Node effect : FindEffects(sequence)) {
        const EffectInfo info = ReadEffect(effect);
        // With click times 2 and 5 and a last time of 9, a third click starts its effects at 9. An
        // effect that begins 0.5 seconds into the second click's group gets 5.5. Effects before
        // the first click count from 0.
        if (info.trigger == EffectTrigger::OnPageClick)
            groupStart = click < clickTimes.Count() ? clickTimes[click++] : lastTime;
        const double start = groupStart + getTimeInGroup(effect);
        // A media command adds no length. Otherwise an effect of 1 second that starts at 2 and
        // repeats 3 times ends at 5; a repeat count of 0 counts as one run.
        end = std::max(end, start + (info.controlsMedia ? 0 : info.duration * std::max(1, info.repeatCount)));
        startAt(effect, start);
        // Appending each in turn, even those that are already in this step, keeps the playing
        // order.
        getChildList(openingStep).append_move(effect.parent());
    }
    // Every effect is now in the opening step. The emptied steps and groups have to go, because
    // the groups would still wait for clicks.
    removeFollowingSiblings(openingStep.parent());
    removeFollowingSiblings(GetChildTimeNodes(sequence).front().parent());
    // The step's duration cuts off what would otherwise run forever, but not before the last
    // finite effect has ended.
    if (holdsEndlessEffect(openingStep)) {
        end = std::max(end, lastTime);
        SetAttribute(openingStep, "dur", FormatMilliseconds(end));
    }
    return end;
}

}
