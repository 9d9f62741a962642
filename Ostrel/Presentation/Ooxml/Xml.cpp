/*
 * Finds, changes and inserts elements of a pugixml tree without regard to namespace prefixes.
 * Lookups compare what LocalName gives, and each insertion parses its text with AppendXml and then
 * moves the new element to its place. Nodes are light handles, so every change lands directly in
 * the caller's document. An empty node passes quietly through the lookups and SetAttribute;
 * inserting into one throws.
 */
#include "Ostrel/Presentation/Ooxml/Xml.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel::Ooxml {

using namespace Zorlin;

StringRef LocalName(Node node)
{
    const StringRef name = node.name();
    const auto colon = name.find(':');
    return colon == StringRef::npos ? name : StringRef(name.substr(colon + 1));
}

Node Child(Node parent, StringRef name)
{
    return parent.find_child([&](Node child) { return LocalName(child) == name; });
}

Node Find(Node parent, std::initializer_list<StringRef> path)
{
    // Once a name is not found, the node is empty and stays so for the remaining names, so callers
    // test only the result.
    for (const StringRef name : path)
        parent = Child(parent, name);
    return parent;
}

List<Node> Children(Node parent, StringRef name)
{
    List<Node> found;
    for (const Node child : parent) {
        if (LocalName(child) == name)
            found.Add(child);
    }
    return found;
}

List<Node> Descendants(Node parent, StringRef name)
{
    List<Node> found;
    // The predicate never accepts a node, so the search runs through the whole subtree. The parent
    // itself is not visited.
    parent.find_node([&](Node node) {
        if (LocalName(node) == name)
            found.Add(node);
        return false;
    });
    return found;
}

StringRef GetText(Node element, const char* attribute)
{
    return element.attribute(attribute).value();
}

StringRef GetRelationshipId(Node element)
{
    // Matches "r:id" under any prefix, but not the plain "id" that many elements also have.
    return element.find_attribute([](pugi::xml_attribute each) { return StringRef(each.name()).ends_with(":id"); })
        .value();
}

void SetAttribute(Node element, const char* name, const String& value)
{
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        attribute = element.append_attribute(name);
    attribute.set_value(value.c_str());
}

Node AppendXml(Node parent, StringRef xml)
{
    // The default parsing drops text that is only white space, so line breaks around a template do
    // not become nodes and the last child is the new element. An empty parent makes this fail, as
    // does malformed XML.
    if (!parent.append_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8))
        ZORLIN_THROW(InvalidFormatException("the presentation lacks an element that must be there"));
    return parent.last_child();
}

Node PrependXml(Node parent, StringRef xml)
{
    return parent.prepend_move(AppendXml(parent, xml));
}

Node InsertXmlAfter(Node sibling, StringRef xml)
{
    return sibling.parent().insert_move_after(AppendXml(sibling.parent(), xml), sibling);
}

Node AppendXmlBeforeExtensions(Node parent, StringRef xml)
{
    const Node element = AppendXml(parent, xml);
    // Moving the existing list to the end puts it behind the new element, whose handle stays
    // valid.
    if (const Node extensions = Child(parent, "extLst"))
        parent.append_move(extensions);
    return element;
}

static bool isStrict(Node root)
{
    return root.find_attribute(
        [](pugi::xml_attribute each) { return StringRef(each.value()).starts_with("http://purl.oclc.org/ooxml/"); });
}

void DeclareUsualPrefixes(Node root)
{
    struct Prefix {
        const char* declaration;
        StringRef vocabulary;
        StringRef leaf;
    };
    static constexpr Prefix prefixes[] = {
        {"xmlns:p", "presentationml", "main"},
        {"xmlns:a", "drawingml", "main"},
        {"xmlns:r", "officeDocument", "relationships"},
    };
    // The prefixes must stand for the same form of the format as the rest of the part, or the
    // inserted elements would belong to another vocabulary. A prefix that the root already
    // declares is kept.
    const StringRef form
        = isStrict(root) ? "http://purl.oclc.org/ooxml/{}/{}" : "http://schemas.openxmlformats.org/{}/2006/{}";
    for (const Prefix& prefix : prefixes) {
        if (!root.attribute(prefix.declaration))
            SetAttribute(root, prefix.declaration, String::Format(form, prefix.vocabulary, prefix.leaf));
    }
}

static void inheritDeclarations(Node element, Node ancestor)
{
    for (const pugi::xml_attribute attribute : ancestor.attributes()) {
        // A declaration that the element has already wins over the ancestor's.
        if (StringRef(attribute.name()).starts_with("xmlns") && !element.attribute(attribute.name()))
            element.append_copy(attribute);
    }
}

void ResolveAlternateContent(Node alternatives)
{
    Node parent = alternatives.parent();
    Node branch = Child(alternatives, "Choice");
    if (!branch)
        branch = Child(alternatives, "Fallback");
    while (const Node content = branch.first_child()) {
        // Once moved out, the content no longer lies in the scope of these two wrappers and would
        // lose the prefixes they declare. The branch comes first because the nearer declaration
        // must win.
        inheritDeclarations(content, branch);
        inheritDeclarations(content, alternatives);
        // Each node leaves the branch as it is moved, which ends the loop, and going before the
        // same element each time keeps their order.
        parent.insert_move_before(content, alternatives);
    }
    parent.remove_child(alternatives);
}

}
