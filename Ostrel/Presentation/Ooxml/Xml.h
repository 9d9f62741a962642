#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <pugixml.hpp>

// Elements are found by their local names: producers choose their own prefixes, and the strict form of the format has
// other namespaces for the same vocabulary. A node that is not there is empty, and has no children or attributes.
namespace Ostrel::Ooxml {

using Node = pugi::xml_node;

Zorlin::StringRef LocalName(Node node);
Node Child(Node parent, Zorlin::StringRef name);
/// Follows the first child of each name in turn.
Node Find(Node parent, std::initializer_list<Zorlin::StringRef> path);
Zorlin::List<Node> Children(Node parent, Zorlin::StringRef name);
/// In document order.
Zorlin::List<Node> Descendants(Node parent, Zorlin::StringRef name);

Zorlin::StringRef GetText(Node element, const char* attribute);
/// The relationship that the element refers to with "r:id".
Zorlin::StringRef GetRelationshipId(Node element);
void SetAttribute(Node element, const char* name, const Zorlin::String& value);

/// Parse one element, insert it and answer it.
Node AppendXml(Node parent, Zorlin::StringRef xml);
Node PrependXml(Node parent, Zorlin::StringRef xml);
Node InsertXmlAfter(Node sibling, Zorlin::StringRef xml);
/// Appends, but keeps the parent's extension list last, as the schema demands.
Node AppendXmlBeforeExtensions(Node parent, Zorlin::StringRef xml);

/// Lets inserted XML use the prefixes "p", "a" and "r" below the root of a presentation part.
void DeclareUsualPrefixes(Node root);
/// Puts the content of its first branch, the richest, in the place of an "mc:AlternateContent" element.
void ResolveAlternateContent(Node alternatives);

}
