/*
 * Writes a graph of objects as a flat table in which they refer to one another by number.
 * Serialize works in three passes whose order matters: collectObjects numbers the objects and
 * gathers type names, numberTypes gives those names their indices, and writeObjects uses both. The
 * nodes point to boxes that m_context owns, so the writer must live until the last pass ends.
 */
#include "ZorlinCore/Serialization/ObjectGraphWriter.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Zorlin::Serialization {

using Property::Value;

namespace {

// The successor of a number when 1 to `last` are sorted as text: 1, 10, 11, 2, 3, ...
std::size_t nextInTextOrder(std::size_t number, std::size_t last)
{
    // With `last` at 12, 1 leads to 10, then come 11 and 12.
    if (number * 10 <= last)
        return number * 10;
    // Drops the digits that cannot grow: 19 falls back to 1 and gives 2, as does 12 when it is the
    // last number.
    while (number % 10 == 9 || number == last)
        number /= 10;
    return number + 1;
}

}

Value ObjectGraphWriter::Serialize(const std::shared_ptr<const Serializable>& root)
{
    ObjectGraphWriter writer;
    Value document;
    if (root)
        document["obj"] = writer.collectObjects({.TypeName = root->GetTypeName(), .Object = root.get()});
    document["types"] = writer.numberTypes();
    document["objects"] = writer.writeObjects();
    return document;
}

std::int64_t ObjectGraphWriter::collectObjects(const MemberRecord& record)
{
    // Runs before the test for an empty member, so the declared class of such a member is listed
    // among the types as well.
    m_typeIndices.try_emplace(record.TypeName);
    if (!record.Object)
        return NoObject;

    // Most objects are boxes, which this write has just made: only the others can have been met before.
    const std::int64_t number = std::ssize(m_nodes) + 1;
    if (!record.IsBox) {
        if (const auto [known, isNew] = m_numbers.try_emplace(record.Object, number); !isNew)
            return known->second;
    }
    // Takes the place for this number before the recursion hands out the next ones. The node is
    // filled apart from the list, since adding nodes may move the list's storage, and is put in at
    // the end.
    m_nodes.emplace_back();

    Node node{.Object = record.Object};
    for (const MemberRecord& member : record.Object->GetSerializeMembers(m_context))
        node.Members.emplace_back(member.Name, collectObjects(member));
    for (const MemberRecord& element : record.Object->GetSerializeElements(m_context)) {
        if (!element.Object)
            ZORLIN_THROW(InvalidOperationException("list element is empty"));
        node.Elements.Add(collectObjects(element));
    }
    m_nodes[number - 1] = std::move(node);
    return number;
}

Value ObjectGraphWriter::numberTypes()
{
    Property::ValueArray names;
    for (auto& [name, index] : m_typeIndices) {
        index = static_cast<int>(names.size());
        names.emplace_back(name);
    }
    return names;
}

Value ObjectGraphWriter::writeObjects() const
{
    // Entries that arrive in the order of their keys need no search.
    Property::ValueMap entries;
    const std::size_t count = m_nodes.size();
    for (std::size_t number = 1; entries.size() < count; number = nextInTextOrder(number, count))
        entries.emplace_hint(entries.end(), std::to_string(number), writeObject(m_nodes[number - 1]));
    return entries;
}

Value ObjectGraphWriter::writeObject(const Node& node) const
{
    Value entry;
    entry["t"] = m_typeIndices.at(node.Object->GetTypeName());
    // An object without members gets no "m" at all, which ObjectGraphReader accepts.
    for (const auto& [name, number] : node.Members)
        entry["m"][name] = number == NoObject ? Value::Null : Value(number);
    node.Object->WriteValue(entry, node.Elements);
    return entry;
}

}
