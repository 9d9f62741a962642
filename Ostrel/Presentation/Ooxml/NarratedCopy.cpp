/*
 * Adds recorded narration, music and timings to a copy of a presentation. SaveNarratedCopy gives
 * each slide to a SlideNarrator, which edits the slide's XML in one shared PackageCopy; the output
 * is not written before the final SaveAs. Within a slide the order matters: an earlier variant
 * goes first, then times and sounds are put into each branch that holds a transition or timing,
 * and last a branch for PowerPoint is split off, so that the remaining ones can be adapted to
 * LibreOffice.
 */
#include "Ostrel/Presentation/Ooxml/NarratedCopy.h"

#include "Ostrel/Presentation/Ooxml/PackageCopy.h"
#include "Ostrel/Presentation/Ooxml/Relationships.h"
#include "Ostrel/Presentation/Ooxml/ShapeReader.h"
#include "Ostrel/Presentation/Ooxml/Timing.h"
#include "Ostrel/Presentation/Ooxml/TimingEditor.h"
#include "Ostrel/Presentation/TransparentPng.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cmath>
#include <numeric>

namespace Ostrel::Ooxml {

using namespace Zorlin;

namespace {

// It lies to the left of the slide, where no audience sees it.
constexpr StringRef SoundShapeXml = R"(
<p:pic>
  <p:nvPicPr>
    <p:cNvPr id="{id}" name=""><a:hlinkClick r:id="" action="ppaction://media"/></p:cNvPr>
    <p:cNvPicPr><a:picLocks noChangeAspect="1"/></p:cNvPicPr>
    <p:nvPr>
      <a:audioFile r:link="{audio}"/>
      <p:extLst><p:ext uri="{{DAA4B4D4-6D71-4841-9C94-3DE7FCFB9230}}">
        <p14:media xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" r:embed="{media}"/>
      </p:ext></p:extLst>
    </p:nvPr>
  </p:nvPicPr>
  <p:blipFill><a:blip r:embed="{icon}"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>
  <p:spPr>
    <a:xfrm><a:off x="-609600" y="0"/><a:ext cx="406400" cy="406400"/></a:xfrm>
    <a:prstGeom prst="rect"><a:avLst/></a:prstGeom>
  </p:spPr>
</p:pic>)";

constexpr StringRef MediaRelationship = "http://schemas.microsoft.com/office/2007/relationships/media";
constexpr StringRef TagsContentType = "application/vnd.openxmlformats-officedocument.presentationml.tags+xml";
constexpr StringRef TagsXml = R"(<p:tagLst xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"/>)";
// The Fallback starts empty; branchOffForPowerPoint moves the slide's plain element into it.
constexpr StringRef AlternativesXml = R"(
<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">
  <mc:Fallback/>
</mc:AlternateContent>)";

// Also the mark by which removeEarlierVariant recognises a branch that an earlier run has made, so
// changing it would leave the variants in existing copies undetected.
constexpr StringRef PowerPointOnlyPrefix = "a16";

// The slide's own element of that name, in each branch that has one. None lies in another, so editing one cannot
// delete another.
List<Node> findVariants(Node parent, StringRef name)
{
    List<Node> variants;
    for (const Node child : parent) {
        if (LocalName(child) == name) {
            variants.Add(child);
        } else if (LocalName(child) == "AlternateContent") {
            // Looks into Choice and Fallback alike, and into alternatives nested in them, because
            // any of these branches may be the one that a program picks.
            for (const Node branch : child)
                std::ranges::copy(findVariants(branch, name), std::back_inserter(variants));
        }
    }
    return variants;
}

// Turns the element, or the alternatives that hold it, into alternatives that begin with a copy for PowerPoint alone:
// it asks for a namespace that other programs do not claim. Answers the element's variants in the other branches.
List<Node> branchOffForPowerPoint(Node slide, StringRef name)
{
    // The alternatives are inserted while the element still marks the place, and only then is it
    // moved into them. From here on a plain element and one found in alternatives are handled
    // alike.
    if (const Node plain = Child(slide, name))
        Child(InsertXmlAfter(plain, AlternativesXml), "Fallback").append_move(plain);
    // Collected before the copy is made, so that the PowerPoint branch is not among the variants
    // returned and stays as it is when the caller alters them.
    List<Node> variants = findVariants(slide, name);
    if (variants.IsEmpty())
        return {};

    const Node firstBranch = variants.front().parent();

    // It must come first: a program takes the first Choice whose required namespaces it
    // understands.
    Node choice = firstBranch.parent().prepend_copy(firstBranch);
    const StringRef branchName = firstBranch.name();
    // Keeps the prefix of the copied branch: "mc:Fallback" becomes "mc:Choice". Without a colon,
    // find gives npos, adding 1 wraps to 0, and the name is plain "Choice".
    choice.set_name((branchName.substr(0, branchName.find(':') + 1) + String("Choice")).c_str());
    SetAttribute(
        choice, ("xmlns:" + PowerPointOnlyPrefix).c_str(), "http://schemas.microsoft.com/office/drawing/2014/main");
    // Requirements of the copied branch still hold: "p14" becomes "a16 p14". A copied Fallback has
    // none, and Trim removes the space left over.
    SetAttribute(choice, "Requires", (PowerPointOnlyPrefix + " " + GetText(choice, "Requires")).Trim());
    return variants;
}

// It drops fractions of a second, which would cut the narration short, and it overlooks a transition that has neither
// an effect nor an exact duration.
void setAdvanceTimeForLibreOffice(Node transition, double seconds)
{
    // Rounded up, so that 4.2 seconds become 5 and not 4.
    SetAttribute(transition, "advTm", FormatMilliseconds(std::ceil(seconds)));
    if (ReadTransition(transition).entryEffect == 0) {
        SetAttribute(transition, "xmlns:p14", "http://schemas.microsoft.com/office/powerpoint/2010/main");
        SetAttribute(transition, "p14:dur", "0");
    }
}

// Edits one slide in the shared copy. m_slide is a node in a document that the copy owns, so the
// copy must outlive the narrator.
class SlideNarrator {
public:
    SlideNarrator(PackageCopy& copy, const String& part, const String& iconPart)
        : m_copy(copy)
        , m_part(part)
        , m_iconPart(iconPart)
        , m_slide(copy.Edit(part, "sld"))
    {
        DeclareUsualPrefixes(m_slide);
    }

    void Narrate(const PowerPointSlide& slide, const EmbeddedSlideAudio& record)
    {
        // Has to come first, or the steps below would add times and sounds to the outdated variant
        // too.
        removeEarlierVariant();
        setAdvanceTime(record.duration);
        for (const EmbeddedAudioEntry& audio : record.audios)
            addSound(audio.file, {.delay = audio.start});
        if (record.HasMusic())
            addSound(record.musicFile, {.delay = record.musicDelay, .musicSlideCount = record.musicSlideCount});
        // Without clicks there is nothing for the tag to list, and the slide's tags are left
        // untouched.
        if (!record.clickDelays.IsEmpty())
            setTag("TIMING", record.ToTimingText());
        // Must be last: the branch for PowerPoint is a copy of what the steps above have made, and
        // what follows the split changes the other branches alone.
        addVariantForLibreOffice(slide, record);
    }

private:
    // The source may itself be a narrated copy.
    void removeEarlierVariant()
    {
        for (Node alternatives : Children(m_slide, "AlternateContent")) {
            const Node choice = Child(alternatives, "Choice");
            if (!GetText(choice, "Requires").starts_with(PowerPointOnlyPrefix))
                continue;
            // Around a timing, the Choice has the effects with their clicks, which the other
            // branches have lost to fixed times, so the alternatives are resolved as a whole.
            // Otherwise the marked Choice alone is removed and the branches beside it remain.
            if (Child(choice, "timing"))
                ResolveAlternateContent(alternatives);
            else
                alternatives.remove_child(choice);
        }
    }

    void setAdvanceTime(double seconds)
    {
        if (findVariants(m_slide, "transition").IsEmpty()) {
            // The schema fixes the order of a slide's children: cSld, the optional clrMapOvr,
            // transition, timing.
            const Node colours = Child(m_slide, "clrMapOvr");
            InsertXmlAfter(colours ? colours : Child(m_slide, "cSld"), "<p:transition/>");
        }
        // Searched again, because the transition may have been added just now.
        for (const Node transition : findVariants(m_slide, "transition"))
            SetAttribute(transition, "advTm", FormatMilliseconds(seconds));
    }

    void addSound(const Path& file, SoundCue cue)
    {
        // The shape is added once, but its cue goes into each variant of the timing, since a
        // program plays just the branch that it picks.
        cue.shapeId = addSoundShape(file);
        if (findVariants(m_slide, "timing").IsEmpty())
            AppendXmlBeforeExtensions(m_slide, "<p:timing/>");
        for (const Node timing : findVariants(m_slide, "timing"))
            TimingEditor(timing).AddSound(cue);
    }

    int addSoundShape(const Path& file)
    {
        // AddFile merely notes the path, and the file is not read until the copy is saved.
        // Checking here reports a missing sound early and by name.
        if (!FileSystem::IsFile(file))
            ZORLIN_THROW(IOException(String::Format("file not found: {}", file)));
        const String sound = m_copy.AddFile("ppt/media/media{}.wav", "audio/x-wav", file);
        const std::set<int> usedIds = CollectShapeIds(m_slide);
        // Takes the lowest free id from 1: with 1, 2 and 4 in use it is 3.
        int id = 1;
        while (usedIds.contains(id))
            ++id;

        // The same sound is related twice, because the shape refers to it both as embedded media
        // and as a linked audio file, and each needs a relationship of its own type.
        const String media = m_copy.AddRelationship(m_part, MediaRelationship, sound);
        const String audio = m_copy.AddRelationship(m_part, "audio", sound);
        const String icon = m_copy.AddRelationship(m_part, "image", m_iconPart);
        const Node shape = AppendXmlBeforeExtensions(FindShapeTree(m_slide),
            String::Format(SoundShapeXml, fmt::arg("id", id), fmt::arg("media", media), fmt::arg("audio", audio),
                fmt::arg("icon", icon)));
        // Set as an attribute and not formatted into the XML, so that characters such as "&" in a
        // file name are escaped.
        SetAttribute(Find(shape, {"nvPicPr", "cNvPr"}), "name", file.GetFileName());
        return id;
    }

    Node editTags()
    {
        Node customData = Find(m_slide, {"cSld", "custDataLst"});
        // The target is looked up in the original, so a reference added below would not be found
        // by a second call. Narrate sets at most one tag for each slide.
        if (const Node reference = Child(customData, "tags"))
            return m_copy.Edit(
                Relationships(m_copy.GetOriginal(), m_part).GetTarget(GetRelationshipId(reference)), "tagLst");

        // The schema wants this list directly after the shape tree.
        if (!customData)
            customData = InsertXmlAfter(FindShapeTree(m_slide), "<p:custDataLst/>");
        const String part = m_copy.AddXml("ppt/tags/tag{}.xml", TagsContentType, TagsXml);
        AppendXml(customData, String::Format(R"(<p:tags r:id="{}"/>)", m_copy.AddRelationship(m_part, "tags", part)));
        return m_copy.Edit(part, "tagLst");
    }

    void setTag(const char* name, const String& value)
    {
        Node tags = editTags();
        DeclareUsualPrefixes(tags);
        // An older tag of this name is replaced. If there is none, the null node makes
        // remove_child do nothing.
        tags.remove_child(tags.find_child_by_attribute("name", name));
        const Node tag = AppendXml(tags, "<p:tag/>");
        SetAttribute(tag, "name", name);
        SetAttribute(tag, "val", value);
    }

    // PowerPoint makes the clicks that the "TIMING" tag lists. LibreOffice would wait for the audience for ever, and
    // counts the advance time from the end of the effects. So it gets a variant in which the clock starts the effects.
    void addVariantForLibreOffice(const PowerPointSlide& slide, const EmbeddedSlideAudio& record)
    {
        List<double> clickTimes(record.clickDelays.size());
        // Each delay counts from the click before, while the editor wants times from the start:
        // delays of 1.5, 2 and 0.5 give 1.5, 3.5 and 4.
        std::partial_sum(record.clickDelays.begin(), record.clickDelays.end(), clickTimes.begin());
        double effectsEnd = 0;
        if (!slide.mainSequence.IsEmpty()) {
            for (const Node timing : branchOffForPowerPoint(m_slide, "timing")) {
                TimingEditor editor(timing);
                editor.PostponeAfterEffects();
                editor.HoldBackMedia();
                effectsEnd = editor.ReplaceClicksByTimes(clickTimes, record.duration);
            }
        }
        // With a duration of 12 seconds and effects that end at 9, the advance time is 3. Without
        // effects it is the whole duration.
        for (const Node transition : branchOffForPowerPoint(m_slide, "transition"))
            setAdvanceTimeForLibreOffice(transition, record.duration - effectsEnd);
    }

    PackageCopy& m_copy;
    String m_part;
    String m_iconPart;
    Node m_slide;
};

// A presentation can be set up to ignore its slides' timings.
void enableTimings(PackageCopy& copy, const Deck& deck)
{
    if (!deck.propertiesPart)
        return;
    // Read from the original first, so that the part is taken into the copy for editing only if
    // timings are switched off. A missing attribute means that they are on, which is why removing
    // it is enough.
    const pugi::xml_document properties = copy.GetOriginal().ReadXml(*deck.propertiesPart, "presentationPr");
    if (!Child(properties.document_element(), "showPr").attribute("useTimings").as_bool(true))
        Child(copy.Edit(*deck.propertiesPart, "presentationPr"), "showPr").remove_attribute("useTimings");
}

}

void SaveNarratedCopy(const Package& package, const Deck& deck, const List<EmbeddedSlideAudio>& records,
    const Path& file, const std::function<void()>& checkpoint)
{
    // One index joins slideParts, slides and records. With fewer records than slides, at() throws
    // before anything is saved.
    PackageCopy copy(package);
    // A sound shape must have a picture.
    const String iconPart = copy.AddBytes("ppt/media/image{}.png", "image/png", TransparentPng);
    for (int index = 0; index < deck.slides.Count(); ++index)
        SlideNarrator(copy, deck.slideParts[index], iconPart).Narrate(deck.slides[index], records.at(index));
    enableTimings(copy, deck);
    copy.SaveAs(file, checkpoint);
}

}
