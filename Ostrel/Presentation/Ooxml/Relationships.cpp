/*
 * Reads once, at construction, which parts of the package a part refers to, and then answers by id
 * or by kind with full part names that have no leading slash.
 */
#include "Ostrel/Presentation/Ooxml/Relationships.h"

namespace Ostrel::Ooxml {

using namespace Zorlin;

// With its final "/"; empty for a part at the top.
static String folderOf(const String& part)
{
    return part.substr(0, part.rfind('/') + 1);
}

// From "ppt/slides/slide1.xml", the target "../media/a.png" becomes "ppt/media/a.png". A ".." with
// no folder left to drop is ignored.
static String resolveTarget(const String& source, StringRef target)
{
    const String path = target.starts_with('/') ? String(target) : folderOf(source) + target;
    List<String> names;
    for (const String& name : path.Split("/")) {
        if (name == ".." && !names.IsEmpty())
            names.pop_back();
        else if (!name.IsEmpty() && name != "." && name != "..")
            names.Add(name);
    }
    return String::Join(names, "/");
}

Relationships::Relationships(const Package& package, const String& part)
    : m_part(part)
{
    const String storage = GetStoragePart(part);
    // Without a storage part the map stays empty, and GetTarget throws for any id.
    if (!package.HasPart(storage))
        return;
    const pugi::xml_document document = package.ReadXml(storage, "Relationships");
    for (const Node entry : Children(document.document_element(), "Relationship")) {
        // An external target is no part of the package, so GetTarget treats its id as missing.
        if (GetText(entry, "TargetMode") == "External")
            continue;
        m_byId.emplace(GetText(entry, "Id"),
            Relationship{Path(GetText(entry, "Type")).GetFileName(), resolveTarget(part, GetText(entry, "Target"))});
    }
}

String Relationships::GetStoragePart(const String& part)
{
    // "ppt/slides/slide1.xml" gives "ppt/slides/_rels/slide1.xml.rels"; the empty name gives
    // "_rels/.rels".
    return String::Format("{}_rels/{}.rels", folderOf(part), Path(part).GetFileName());
}

const String& Relationships::GetTarget(StringRef id) const
{
    const auto found = m_byId.find(id);
    if (found == m_byId.end())
        ThrowDamaged(String::Format("the relationship \"{}\" of {} is missing", id, m_part));
    return found->second.target;
}

std::optional<String> Relationships::FindTargetOfKind(StringRef kind) const
{
    // When several match, the order of the map's ids decides, not that of the file.
    for (const auto& [id, relationship] : m_byId) {
        if (relationship.kind == kind)
            return relationship.target;
    }
    return std::nullopt;
}

}
