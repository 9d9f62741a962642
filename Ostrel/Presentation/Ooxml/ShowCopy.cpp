#include "Ostrel/Presentation/Ooxml/ShowCopy.h"

#include "Ostrel/Presentation/Ooxml/PackageCopy.h"
#include "Ostrel/Presentation/Ooxml/Relationships.h"
#include "Ostrel/Presentation/Ooxml/TimingEditor.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"

#include <optional>
#include <utility>

namespace Ostrel::Ooxml {

using namespace Zorlin;

namespace {

constexpr unsigned FirstSlideId = 256;
constexpr StringRef SlideContentType = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
constexpr StringRef BlackSlideXml = R"(
<p:sld showMasterSp="0"><p:cSld>
  <p:bg><p:bgPr><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>
  <p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree>
</p:cSld></p:sld>)";

// LibreOffice makes room for the unseen bullet of an indented blank line, and at a font size that is not the line's.
// The text then runs off the slide.
Node editForDrawing(PackageCopy& copy, const String& part)
{
    const Node slide = copy.Edit(part, "sld");
    DeclareUsualPrefixes(slide);
    for (Node properties : Descendants(slide, "pPr")) {
        if (!properties.attribute("lvl") || !Descendants(properties.parent(), "t").IsEmpty())
            continue;
        for (const StringRef bullet : {"buNone", "buAutoNum", "buChar", "buBlip"})
            properties.remove_child(Child(properties, bullet));
        AppendXml(properties, "<a:buNone/>");
    }
    return slide;
}

void waitForClicks(Node slide)
{
    for (Node transition : Descendants(slide, "transition")) {
        transition.remove_attribute("advClick");
        transition.remove_attribute("advTm");
    }
    // The show must play the effects that were read, not the clickless variant of a narrated copy.
    for (const Node alternatives : Children(slide, "AlternateContent")) {
        if (Find(alternatives, {"Choice", "timing"}))
            ResolveAlternateContent(alternatives);
    }
}

// LibreOffice would spend a whole click on ending an effect that repeats "until the next click". It ends what is
// running at each click anyway.
void removeEndsOnClick(Node slide)
{
    for (Node conditions : Descendants(slide, "endCondLst")) {
        if (conditions.find_child_by_attribute("evt", "onNext"))
            conditions.parent().remove_child(conditions);
    }
}

// LibreOffice lacks the transitions that came after the format's first version, or needs OpenGL for them. It would
// cut to the slide, which would then stand in silence for as long as the transition was meant to last.
void fadeForNewerTransition(Node slide)
{
    for (const Node alternatives : Children(slide, "AlternateContent")) {
        Node transition = Find(alternatives, {"Choice", "transition"});
        const Node effect = transition.first_child();
        if (effect && !StringRef(effect.name()).starts_with("p:")) {
            transition.remove_child(effect);
            PrependXml(transition, "<p:fade/>");
            ResolveAlternateContent(alternatives);
        }
    }
}

// The show would open with the first slide's transition, from black, and so would the video. The slide is shown at
// once instead, with the sound of its transition.
void showAtOnce(Node slide)
{
    for (Node transition : Descendants(slide, "transition")) {
        for (Node child = transition.first_child(); child;) {
            const Node next = child.next_sibling();
            if (child.type() == pugi::node_element && LocalName(child) != "sndAc")
                transition.remove_child(child);
            child = next;
        }
    }
}

bool playsSounds(Node slide)
{
    return !Descendants(slide, "stSnd").IsEmpty() || !Descendants(slide, "sndTgt").IsEmpty();
}

// A WAV file of 10 ms of 16-bit mono silence at 44.1 kHz.
String makeSilence()
{
    constexpr uint32_t Rate = 44'100, BlockSize = 2, Samples = Rate / 100, DataBytes = Samples * BlockSize;
    String wave;
    const auto append = [&wave](auto value) { wave.append(reinterpret_cast<const char*>(&value), sizeof value); };
    wave += "RIFF";
    append(uint32_t{36 + DataBytes});
    wave += "WAVEfmt ";
    append(uint32_t{16});
    append(uint16_t{1});
    append(uint16_t{1});
    append(Rate);
    append(Rate * BlockSize);
    append(uint16_t{BlockSize});
    append(uint16_t{16});
    wave += "data";
    append(DataBytes);
    wave.append(DataBytes, '\0');
    return wave;
}

// LibreOffice starts its player for the first sound that the show plays, which takes some 300 ms: the click onto a
// slide with the first sound waited that long, and the sound was heard up to 0.11 s late, its start cut off. So the
// first slide, which the show plays before the video begins, starts the player with a moment of silence.
void startPlayerAtOnce(PackageCopy& copy, const String& part, Node slide)
{
    if (!Descendants(slide, "stSnd").IsEmpty())
        return;
    const String sound = copy.AddBytes("ppt/media/silence{}.wav", "audio/wav", makeSilence());
    const String sounds
        = String::Format(R"(<p:sndAc><p:stSnd><p:snd r:embed="{}" name="silence.wav"/></p:stSnd></p:sndAc>)",
            copy.AddRelationship(part, "audio", sound));
    List<Node> transitions = Descendants(slide, "transition");
    if (transitions.IsEmpty()) {
        const Node before = Child(slide, "clrMapOvr") ? Child(slide, "clrMapOvr") : Child(slide, "cSld");
        transitions.Add(InsertXmlAfter(before, "<p:transition/>"));
    }
    // One that only ends the sound before it has nothing to end.
    for (Node transition : transitions) {
        transition.remove_child(Child(transition, "sndAc"));
        AppendXml(transition, sounds);
    }
}

// Nothing for a relationship that the file lacks, whose sound the show's program does not find either.
String findTarget(const Relationships& relationships, StringRef id)
{
    try {
        return relationships.GetTarget(id);
    } catch (const InvalidFormatException&) {
        return {};
    }
}

// The show's program would load each part, some 100 MB for a sound of ten minutes, though slides often have parts of
// their own for the same sound. The slides of each file play the part of the first instead, which alone takes it.
void replaceSounds(PackageCopy& copy, const Deck& deck, const std::map<String, Path>& sounds)
{
    if (sounds.empty())
        return;
    std::map<String, String> firstPartOfFile;
    for (const auto& [part, file] : sounds) {
        if (firstPartOfFile.try_emplace(file.ToString(), part).second)
            copy.ReplaceWithFile(part, file);
    }
    for (const String& slide : deck.slideParts) {
        const String storage = Relationships::GetStoragePart(slide);
        if (!copy.GetOriginal().HasPart(storage))
            continue;
        const Relationships relationships(copy.GetOriginal(), slide);
        for (Node entry : Children(copy.Edit(storage, "Relationships"), "Relationship")) {
            const auto sound = sounds.find(findTarget(relationships, entry.attribute("Id").value()));
            if (sound == sounds.end())
                continue;
            if (const String& shared = firstPartOfFile.at(sound->second.ToString()); shared != sound->first)
                SetAttribute(entry, "Target", Path("/" + slide).GetParent().GetRelativePath("/" + shared));
        }
    }
}

void adaptEffects(Node slide)
{
    removeEndsOnClick(slide);
    TimingEditor timing(Child(slide, "timing"));
    timing.PostponeAfterEffects();
    timing.HoldBackMedia();
}

// Every slide is wanted, once and in its order. And LibreOffice can crash while it loads a custom show.
void removeShowSettings(PackageCopy& copy, const Deck& deck)
{
    Node presentation = copy.Edit(deck.presentationPart, "presentation");
    presentation.remove_child(Child(presentation, "custShowLst"));
    if (deck.propertiesPart) {
        Node properties = copy.Edit(*deck.propertiesPart, "presentationPr");
        properties.remove_child(Child(properties, "showPr"));
    }
}

void appendBlackSlide(PackageCopy& copy, const Deck& deck)
{
    const String part = copy.AddXml("ppt/slides/end{}.xml", SlideContentType, BlackSlideXml);
    DeclareUsualPrefixes(copy.Edit(part, "sld"));
    if (const auto layout = Relationships(copy.GetOriginal(), deck.slideParts.back()).FindTargetOfKind("slideLayout"))
        copy.AddRelationship(part, "slideLayout", *layout);

    const Node presentation = copy.Edit(deck.presentationPart, "presentation");
    DeclareUsualPrefixes(presentation);
    const Node slideList = Child(presentation, "sldIdLst");
    unsigned id = FirstSlideId;
    while (slideList.find_child_by_attribute("id", std::to_string(id).c_str()))
        ++id;
    AppendXml(slideList,
        String::Format(
            R"(<p:sldId id="{}" r:id="{}"/>)", id, copy.AddRelationship(deck.presentationPart, "slide", part)));
}

}

void SaveConversionCopy(
    const Package& package, const Deck& deck, const Path& file, const std::function<void()>& checkpoint)
{
    PackageCopy copy(package);
    removeShowSettings(copy, deck);
    copy.SaveAs(file, checkpoint);
}

void SaveDrawingCopy(
    const Package& package, const Deck& deck, const Path& file, const std::function<void()>& checkpoint)
{
    PackageCopy copy(package);
    for (const String& part : deck.slideParts) {
        if (checkpoint)
            checkpoint();
        editForDrawing(copy, part);
    }
    removeShowSettings(copy, deck);
    copy.SaveAs(file, checkpoint);
}

void SaveShowCopy(const Package& package, const Deck& deck, const Path& file, const std::map<String, Path>& sounds,
    const std::function<void()>& checkpoint)
{
    PackageCopy copy(package);
    replaceSounds(copy, deck, sounds);
    std::optional<int> firstShown;
    bool hasSounds = false;
    for (int index = 0; index < deck.slides.Count(); ++index) {
        if (checkpoint)
            checkpoint();
        Node slide = editForDrawing(copy, deck.slideParts[index]);
        hasSounds = hasSounds || playsSounds(slide);
        if (!deck.slides[index].isHidden) {
            slide.remove_attribute("show");
            if (!firstShown) {
                firstShown = index;
                showAtOnce(slide);
            }
        }
        if (!deck.slides[index].transition.advanceOnTime)
            waitForClicks(slide);
        fadeForNewerTransition(slide);
        adaptEffects(slide);
    }
    if (hasSounds && firstShown) {
        const String& part = deck.slideParts[*firstShown];
        startPlayerAtOnce(copy, part, copy.Edit(part, "sld"));
    }
    removeShowSettings(copy, deck);
    appendBlackSlide(copy, deck);
    copy.SaveAs(file, checkpoint);
}

List<SlideSound> FindSlideSounds(const Package& package, const Deck& deck)
{
    std::map<String, List<int>> slidesOfParts;
    for (int index = 0; index < deck.slides.Count(); ++index) {
        const String& part = deck.slideParts[index];
        const pugi::xml_document slide = package.ReadXml(part, "sld");
        List<Node> references = Descendants(slide.document_element(), "snd");
        const List<Node> targets = Descendants(slide.document_element(), "sndTgt");
        references.insert(references.end(), targets.begin(), targets.end());
        const Relationships relationships(package, part);
        for (const Node reference : references) {
            const auto embedded = reference.find_attribute(
                [](pugi::xml_attribute each) { return StringRef(each.name()).ends_with(":embed"); });
            if (!embedded)
                continue;
            List<int>& slides = slidesOfParts[findTarget(relationships, embedded.value())];
            if (slides.IsEmpty() || slides.back() != deck.slides[index].number)
                slides.Add(deck.slides[index].number);
        }
    }
    slidesOfParts.erase(String());
    List<SlideSound> sounds;
    for (auto& [part, slides] : slidesOfParts) {
        if (!package.HasPart(part))
            continue;
        sounds.push_back(
            SlideSound{.Name = part, .Size = package.GetPartSize(part), .SlideNumbers = std::move(slides)});
    }
    return sounds;
}

}
