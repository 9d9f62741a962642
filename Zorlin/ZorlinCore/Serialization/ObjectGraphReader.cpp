/*
 * Rebuilds a graph of objects from a document whose entries refer to one another by number. The
 * constructor indexes the entries, then readGraph works depth first from the root: readObject
 * creates an object, fills its elements, value and members, and comes back through readOwnedObject
 * for what the object owns. The nodes in m_nodes hold the progress of each entry, so an object
 * with several owners is built once and shared. Weak references are queued on the way and resolved
 * after the root is complete.
 */
#include "ZorlinCore/Serialization/ObjectGraphReader.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Serialization/BoxTraits.h"

namespace Zorlin::Serialization {

using Property::Value;

namespace {

// Objects that share objects, level upon level, make a short document that no walk gets through.
constexpr std::size_t MaxWeightPerEntry = 64;

[[noreturn]] void refuse(StringRef reason)
{
    throw InvalidFormatException("Value format is incorrect: " + reason);
}

// Settles the kinds of the top members before the constructor relies on them. A document without
// "obj", which ObjectGraphWriter makes of an empty root, is refused here.
void checkOutline(const Value& document)
{
    if (!document.HasMember("obj") || !document.HasMember("objects") || !document.HasMember("types"))
        throw InvalidFormatException("Value format is incorrect");
    if (!document["types"].IsArray())
        refuse("types is not array");
    if (!document["objects"].IsObject())
        refuse("objects is not Object");
    if (!document["obj"].IsNumber())
        refuse("obj is not number");
}

}

ObjectGraphReader::ObjectGraphReader(
    const TypeRegistry& registry, const Value& document, std::shared_ptr<NotifyReceiver> receiver)
    : m_document(document)
    , m_receiver(std::move(receiver))
{
    checkOutline(document);
    for (const Serializer& serializer : registry.GetSerializers())
        checkRegistered(serializer);

    const Property::ValueMap& entries = document["objects"].AsObject();
    m_nodes.reserve(entries.size());
    for (const auto& [key, entry] : entries) {
        // A key counts only in its plain decimal form: "7" becomes node 7, while "07" also parses
        // to 7 but is skipped, so two keys cannot claim one node.
        if (const auto number = key.ParseInt(); number && key == std::to_string(*number))
            m_nodes[*number].Entry = &entry;
    }
}

void ObjectGraphReader::placeEntries(StringRef text, const Property::JsonMemberPlaces& objects)
{
    m_nodes.clear();
    m_nodes.reserve(objects.size());
    for (const auto& [key, place] : objects) {
        // A place holds start and end offsets: {10, 25} gives the 15 characters from offset 10.
        // The node keeps a view of them, so the text must outlive the read.
        if (const auto number = key.ParseInt(); number && key == std::to_string(*number))
            m_nodes[*number].Text = text.substr(place.first, place.second - place.first);
    }
}

const Value& ObjectGraphReader::getEntry(Node& node)
{
    if (node.Entry)
        return *node.Entry;
    if (!node.Parsed) {
        // The text was checked whole as it was read.
        node.Parsed = Value::ParseJson(node.Text);
    }
    return *node.Parsed;
}

std::shared_ptr<Serializable> ObjectGraphReader::readGraph(const Serializer& rootSerializer)
{
    const Node& root = readObject(ReadWholeNumber(m_document["obj"]), rootSerializer, 0);

    // Back references wait until now, so that an object met again while it is being read always owns itself.
    for (; !m_backReferences.empty(); m_backReferences.pop_front()) {
        // Reading the target may queue further back references. Adding to the end of a deque
        // leaves this reference to its front valid, and the loop runs until the queue is empty.
        const ElementEntry& reference = m_backReferences.front();
        if (!reference.Serializer->Assign(readObject(reference.Number, reference.Serializer, 0).Object))
            refuse("member is of another type");
    }

    m_context.Finish();
    return root.Object;
}

ObjectGraphReader::Node& ObjectGraphReader::readObject(std::int64_t number, const Serializer& declared, int depth)
{
    const auto found = m_nodes.find(number);
    if (found == m_nodes.end())
        refuse("invalid object Value");
    Node& node = found->second;
    // Comes before getEntry, because a complete node has dropped its parsed entry and would have
    // its text parsed again.
    if (node.IsComplete)
        return node;
    if (!getEntry(node).HasMember("t"))
        refuse("invalid object Value");
    // An object that exists but is not complete is still being read further up the call stack, so
    // it was reached through itself.
    if (node.Object)
        refuse("object contains itself");
    if (depth >= MaxDepth)
        refuse("objects are nested too deeply");

    createObject(node, declared);
    for (const ElementEntry& element : node.Object->GetDeserializeElements(getEntry(node))) {
        if (!readOwnedObject(node, element, depth))
            refuse("list element is of another type");
    }
    node.Object->ReadValue(getEntry(node));
    readMembers(node, depth);
    node.IsComplete = true;
    node.Parsed.reset();
    return node;
}

void ObjectGraphReader::createObject(Node& node, const Serializer& declared)
{
    // The first serializer of a name stays, so those from the registry win. A declared class needs
    // no registration, and from here on other entries can name it too.
    checkRegistered(declared);

    const ObjectSerializerBase* factory = declared.get();
    if (const StringRef typeName = getTypeName(getEntry(node)); typeName != declared->GetTypeName()) {
        const auto registered = m_serializers.find(typeName);
        if (registered == m_serializers.end()) {
            throw InvalidOperationException(String::Format(
                "type {} is not registerd. Serializer type name is {}.", typeName, declared->GetTypeName()));
        }
        factory = registered->second.get();
    }

    node.Object = m_context.Create(*factory);
    using Initializable = DeserializeInitializable<std::shared_ptr<NotifyReceiver>>;
    if (auto* initializable = dynamic_cast<Initializable*>(node.Object.get()))
        initializable->Initialize(m_receiver);
}

void ObjectGraphReader::readMembers(Node& node, int depth)
{
    const Value* references = getEntry(node).FindMember("m");
    if (!references)
        return;

    for (const auto& [serializer, name] : node.Object->GetDeserializeMembers()) {
        if (!references->HasMember(name))
            continue;
        // A value of the wrong kind is damage, never a member left empty or at its default: a project whose slide list
        // read as empty would be saved so. Null only ever stands for an empty object member; a plain value always
        // has its box.
        const Value& reference = (*references)[name];
        if (reference.IsNull() && serializer->IsBox())
            refuse(String::Format("member {} is null", name));
        // Assign returns false for null, which is no error here: the member becomes empty, or
        // keeps its default under WhenAbsent::KeepDefault.
        if (reference.IsNull())
            serializer->Assign(nullptr);
        else if (!reference.IsNumber())
            refuse("object ref is not number");
        else if (serializer->IsWeak())
            m_backReferences.push_back({serializer, ReadWholeNumber(reference)});
        else if (!readOwnedObject(node, {serializer, ReadWholeNumber(reference)}, depth))
            refuse(String::Format("member {} is of another type", name));
    }
}

bool ObjectGraphReader::readOwnedObject(Node& owner, const ElementEntry& reference, int depth)
{
    const Node& owned = readObject(reference.Number, reference.Serializer, depth + 1);

    // The depth alone would miss a long chain whose links were read earlier, from its far end.
    owner.Height = std::max(owner.Height, owned.Height + 1);
    // A complete object of Height 512 would give its new owner 513, which is refused even when the
    // owner is at depth 0.
    if (owner.Height > MaxDepth)
        refuse("objects are nested too deeply");
    owner.Weight += owned.Weight;
    // Take ten objects, each owning the next one twice. From the last one up they weigh 1, 3, 7
    // and so on; the ninth has 511, but the next would reach 1023, over the limit of 10 * 64 =
    // 640.
    if (owner.Weight > m_nodes.size() * MaxWeightPerEntry)
        refuse("objects are shared too often");

    return reference.Serializer->Assign(owned.Object);
}

StringRef ObjectGraphReader::getTypeName(const Value& entry) const
{
    const Property::ValueArray& types = m_document["types"].AsArray();
    const std::int64_t index = ReadWholeNumber(entry["t"]);
    // With three types, 0 to 2 pass. The number comes from the document and is used as an array
    // index right after this.
    if (index < 0 || index >= std::ssize(types))
        refuse("type index is out of range");
    return types[index].AsString();
}

void ObjectGraphReader::checkRegistered(const Serializer& serializer)
{
    m_serializers.try_emplace(serializer->GetTypeName(), serializer);
}

}
