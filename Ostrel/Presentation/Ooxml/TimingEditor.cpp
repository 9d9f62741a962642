#include "Ostrel/Presentation/Ooxml/TimingEditor.h"

#include "Ostrel/Presentation/Ooxml/Timing.h"

#include <algorithm>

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
constexpr StringRef PlayEffectXml = R"xml(
<p:par><p:cTn id="{effect}" presetID="1" presetClass="mediacall" presetSubtype="0" fill="hold" nodeType="withEffect">
  <p:stCondLst><p:cond delay="{delay}"/></p:stCondLst>
  <p:childTnLst>
    <p:cmd type="call" cmd="playFrom(0.0)">
      <p:cBhvr><p:cTn id="{command}" dur="1" fill="hold"/><p:tgtEl><p:spTgt spid="{shape}"/></p:tgtEl></p:cBhvr>
    </p:cmd>
  </p:childTnLst>
</p:cTn></p:par>)xml";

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
    return effects.IsEmpty() || ReadEffect(effects.front()).trigger == EffectTrigger::OnPageClick;
}

void startAt(Node effect, double seconds)
{
    SetAttribute(effect, "nodeType", "withEffect");
    effect.remove_child(Child(effect, "stCondLst"));
    PrependXml(
        effect, String::Format(R"(<p:stCondLst><p:cond delay="{}"/></p:stCondLst>)", FormatMilliseconds(seconds)));
}

void removeFollowingSiblings(Node element)
{
    while (element.parent().remove_child(element.next_sibling())) { }
}

}

TimingEditor::TimingEditor(Node timing)
    : m_timing(timing)
{
    for (const Node timeNode : Descendants(timing, "cTn"))
        m_lastId = std::max(m_lastId, timeNode.attribute("id").as_uint());
}

Node TimingEditor::getRoot()
{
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
    if (!groups.IsEmpty() && !waitsForClick(groups.front()))
        return GetChildTimeNodes(groups.front()).front();

    const unsigned groupId = makeId();
    const Node group = PrependXml(getChildList(sequence),
        String::Format(OpeningGroupXml, fmt::arg("group", groupId), fmt::arg("step", makeId()),
            fmt::arg("sequence", sequence.attribute("id").as_uint())));
    return GetChildTimeNodes(Child(group, "cTn")).front();
}

void TimingEditor::AddSound(const SoundCue& cue)
{
    const Node step = getOpeningStep();
    const unsigned effectId = makeId();
    AppendXml(getChildList(step),
        String::Format(PlayEffectXml, fmt::arg("effect", effectId), fmt::arg("command", makeId()),
            fmt::arg("delay", FormatMilliseconds(cue.delay)), fmt::arg("shape", cue.shapeId)));

    const Node audio = AppendXml(getChildList(getRoot()), String::Format(AudioXml, makeId(), cue.shapeId));
    if (cue.musicSlideCount > 0) {
        SetAttribute(Child(audio, "cMediaNode"), "numSld", std::to_string(cue.musicSlideCount));
        SetAttribute(Find(audio, {"cMediaNode", "cTn"}), "repeatCount", "indefinite");
    }
}

double TimingEditor::ReplaceClicksByTimes(const List<double>& clickTimes, double lastTime)
{
    const Node openingStep = getOpeningStep();
    const Node sequence = getMainSequence();
    int click = 0;
    double groupStart = 0;
    double end = 0;
    for (const Node effect : FindEffects(sequence)) {
        const EffectInfo info = ReadEffect(effect);
        if (info.trigger == EffectTrigger::OnPageClick)
            groupStart = click < clickTimes.Count() ? clickTimes[click++] : lastTime;
        const Node step = effect.parent().parent().parent();
        const double start = groupStart + ReadDelay(step) + info.triggerDelayTime;
        end = std::max(end, start + (info.controlsMedia ? 0 : info.duration * std::max(1, info.repeatCount)));
        startAt(effect, start);
        getChildList(openingStep).append_move(effect.parent());
    }
    removeFollowingSiblings(openingStep.parent());
    removeFollowingSiblings(GetChildTimeNodes(sequence).front().parent());
    return end;
}

}
