/*
 * Turns an opened presentation package into a Deck. ReadDeck goes from the package's main part to
 * the slide list and has one SlideReader read the slides in that order, so that layouts and
 * masters, which slides share, are parsed once and kept. For each slide the reader settles
 * alternative content first, then collects the effects and then the shapes, which need the
 * effects; last it adjusts effects that name paragraphs the shapes lack. Names come at the end,
 * because a repeated id gets a suffix.
 */
#include "Ostrel/Presentation/Ooxml/Deck.h"

#include "Ostrel/Presentation/Ooxml/Placement.h"
#include "Ostrel/Presentation/Ooxml/Relationships.h"
#include "Ostrel/Presentation/Ooxml/ShapeReader.h"
#include "Ostrel/Presentation/Ooxml/Text.h"
#include "Ostrel/Presentation/Ooxml/Timing.h"

#include <ranges>

namespace Ostrel::Ooxml {

using namespace Zorlin;

namespace {

constexpr SizeF DefaultSlideSize{720, 540};

// A size that comes out empty gives way to the default of 720 x 540 points.
SizeF readSlideSize(Node presentation)
{
    const Node element = Child(presentation, "sldSz");
    const SizeF size{ReadPoints(element, "cx"), ReadPoints(element, "cy")};
    return size.IsEmpty() ? DefaultSlideSize : size;
}

// Files keep effects on paragraphs that have since been deleted. Those are left with the shape as a whole.
void forgetMissingParagraphs(PowerPointSlide& slide)
{
    std::map<int, int> paragraphCounts;
    for (const PowerPointShape& shape : slide.shapes)
        paragraphCounts[shape.id] = shape.paragraphs.Count();
    // A target equal to the count is kept, as paragraphs count from 1: in a shape with two, 2
    // stays and 3 becomes WholeShape. Effects whose id no shape has are left alone.
    for (EffectInfo& effect : slide.mainSequence) {
        const auto count = paragraphCounts.find(effect.shapeId);
        if (count != paragraphCounts.end() && effect.targetParagraph > count->second)
            effect.targetParagraph = EffectInfo::WholeShape;
    }
}

// One reader serves a whole deck, since its two caches pay off across slides. It keeps a reference
// to the package, which must outlive it.
class SlideReader {
public:
    explicit SlideReader(const Package& package)
        : m_package(package)
    {
    }

    PowerPointSlide Read(const String& part, int number)
    {
        // The nodes used below belong to this document, so it has to live until the slide has been
        // read.
        const pugi::xml_document document = readResolved(part, "sld");
        const Node root = document.document_element();
        const Relationships relationships(m_package, part);
        PowerPointSlide slide{
            .number = number,
            .isHidden = !root.attribute("show").as_bool(true),
            .transition = ReadTransition(Child(root, "transition")),
            .tags = readTags(root, relationships),
            .noteText = readNotes(relationships),
        };
        for (const Node effect : FindEffects(FindMainSequence(Child(root, "timing"))))
            slide.mainSequence.Add(ReadEffect(effect));
        // The main sequence must be complete by now, since ShapeReader takes it;
        // forgetMissingParagraphs in turn needs the finished shapes.
        slide.shapes = ShapeReader(root, getTemplates(relationships), slide.mainSequence).Read();
        forgetMissingParagraphs(slide);
        return slide;
    }

private:
    pugi::xml_document readResolved(const String& part, StringRef rootName) const
    {
        pugi::xml_document document = m_package.ReadXml(part, rootName);
        // Backwards, so that nested alternatives are resolved before the branch that holds them is dropped.
        const List<Node> alternatives = Descendants(document, "AlternateContent");
        for (const Node element : std::views::reverse(alternatives))
            ResolveAlternateContent(element);
        return document;
    }

    std::map<String, String> readTags(Node slide, const Relationships& relationships) const
    {
        std::map<String, String> tags;
        // Without a reference the map stays empty. Of two tags with the same name the first wins,
        // because emplace does not replace.
        if (const Node reference = Find(slide, {"cSld", "custDataLst", "tags"})) {
            const auto document = m_package.ReadXml(relationships.GetTarget(GetRelationshipId(reference)), "tagLst");
            for (const Node tag : Children(document.document_element(), "tag"))
                tags.emplace(GetText(tag, "name"), GetText(tag, "val"));
        }
        return tags;
    }

    String readNotes(const Relationships& relationships) const
    {
        const auto part = relationships.FindTargetOfKind("notesSlide");
        if (!part)
            return {};
        const pugi::xml_document document = readResolved(*part, "notes");
        const Node body = FindPlaceholder(FindShapeTree(document.document_element()), "body");
        return String::Join(ReadParagraphs(Child(body, "txBody")), "");
    }

    ShapeReader::Templates getTemplates(const Relationships& relationships)
    {
        const auto layout = relationships.FindTargetOfKind("slideLayout");
        if (!layout)
            return {};
        // A new layout gets an empty entry that is filled here; later slides with that layout
        // reuse it. A layout without a master leaves the master's half empty.
        auto [entry, isNew] = m_templatesByLayout.try_emplace(*layout);
        if (isNew) {
            entry->second.layout = getShapeTree(*layout, "sldLayout");
            if (const auto master = Relationships(m_package, *layout).FindTargetOfKind("slideMaster"))
                entry->second.master = getShapeTree(*master, "sldMaster");
        }
        return entry->second;
    }

    // The node returned points into a document that m_documents owns. A std::map does not move its
    // elements as it grows, so trees handed out earlier stay valid.
    Node getShapeTree(const String& part, StringRef rootName)
    {
        auto [entry, isNew] = m_documents.try_emplace({part, rootName});
        if (isNew)
            entry->second = readResolved(part, rootName);
        return FindShapeTree(entry->second.document_element());
    }

    const Package& m_package;
    // The layouts and masters, by part and root element. Many slides share each.
    std::map<std::pair<String, StringRef>, pugi::xml_document> m_documents;
    std::map<String, ShapeReader::Templates> m_templatesByLayout;
};

}

// Ids 256, 257, 256 give Slide256, Slide257 and Slide256-2, so that names stay distinct when a
// file repeats an id. There must be at least one id for each slide, or at() throws.
void Deck::NameSlides(const List<std::uint32_t>& ids)
{
    std::map<std::uint32_t, int> uses;
    for (std::size_t index = 0; index < slides.size(); ++index) {
        const std::uint32_t id = ids.at(index);
        const int use = ++uses[id];
        slides[index].name = use == 1 ? String::Format("Slide{}", id) : String::Format("Slide{}-{}", id, use);
    }
}

Deck ReadDeck(const Package& package)
{
    // The empty source stands for the package itself, whose relationships lead to the main part.
    const auto presentationPart = Relationships(package, "").FindTargetOfKind("officeDocument");
    if (!presentationPart)
        ThrowDamaged("it has no main part");
    const pugi::xml_document document = package.ReadXml(*presentationPart, "presentation");
    const Relationships relationships(package, *presentationPart);

    Deck deck{.slideSize = readSlideSize(document.document_element()), .presentationPart = *presentationPart};
    // A relationship may point to a part that is not there. It is dropped here, because ReadXml
    // would throw for it later.
    if (const auto part = relationships.FindTargetOfKind("presProps"); part && package.HasPart(*part))
        deck.propertiesPart = part;

    SlideReader reader(package);
    List<std::uint32_t> ids;
    std::set<String> partsSeen;
    for (const Node entry : Children(Child(document.document_element(), "sldIdLst"), "sldId")) {
        const String& part = relationships.GetTarget(GetRelationshipId(entry));
        // Compared in lower case, since part names are case-insensitive. A part listed twice would
        // also be edited twice when narration is added.
        if (!partsSeen.insert(part.ToLower()).second)
            ThrowDamaged(part + " is listed twice");
        // The id goes in before the slide is read, so that the count is already the slide's
        // number, from 1. An entry without an id counts as 0.
        ids.Add(entry.attribute("id").as_uint());
        deck.slideParts.Add(part);
        deck.slides.Add(reader.Read(part, ids.Count()));
    }
    deck.NameSlides(ids);
    return deck;
}

}
