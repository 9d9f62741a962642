#pragma once

#include "ZorlinCore/Serialization/TypeRegistry.h"

#include <deque>
#include <optional>
#include <unordered_map>

namespace Zorlin {
class NotifyReceiver;
}

namespace Zorlin::Serialization {

/// Builds the objects of a document that ObjectGraphWriter made. The document is not trusted: a read either throws,
/// or gives objects that do not own each other in a circle and that recursive code can walk.
class ObjectGraphReader {
public:
    /// How many objects may own one another in a row.
    static constexpr int MaxDepth = 512;

    /// Empty when the root is of another class. An object that is DeserializeInitializable over the receiver gets it
    /// before its members are read. Throws InvalidFormatException or InvalidOperationException.
    template <typename T>
    static std::shared_ptr<T> Deserialize(
        const TypeRegistry& registry, const Property::Value& document, std::shared_ptr<NotifyReceiver> receiver)
    {
        ObjectGraphReader reader(registry, document, std::move(receiver));
        return std::dynamic_pointer_cast<T>(reader.readGraph(std::make_shared<ObjectSerializer<T>>()));
    }

    /// The same, of a document read with its objects left out (Property::Value::ParseJsonLeavingOut of "objects"):
    /// each object is parsed from `text` when it is read, and let go once it is, so that the whole document is never
    /// held as one tree.
    template <typename T>
    static std::shared_ptr<T> Deserialize(const TypeRegistry& registry, const Property::Value& outline, StringRef text,
        const Property::JsonMemberPlaces& objects, std::shared_ptr<NotifyReceiver> receiver)
    {
        ObjectGraphReader reader(registry, outline, std::move(receiver));
        reader.placeEntries(text, objects);
        return std::dynamic_pointer_cast<T>(reader.readGraph(std::make_shared<ObjectSerializer<T>>()));
    }

private:
    using Serializer = std::shared_ptr<ObjectSerializerBase>;

    struct Node {
        const Property::Value* Entry = nullptr;
        StringRef Text; ///< Of an entry that is parsed when it is read, into Parsed.
        std::optional<Property::Value> Parsed;
        std::shared_ptr<Serializable> Object;
        bool IsComplete = false;
        int Height = 1; ///< Of the tree that the object owns.
        std::size_t Weight = 1; ///< The objects in that tree, a shared one counted for each of its owners.
    };

    ObjectGraphReader(
        const TypeRegistry& registry, const Property::Value& document, std::shared_ptr<NotifyReceiver> receiver);

    void placeEntries(StringRef text, const Property::JsonMemberPlaces& objects);
    const Property::Value& getEntry(Node& node);
    std::shared_ptr<Serializable> readGraph(const Serializer& rootSerializer);
    Node& readObject(std::int64_t number, const Serializer& declared, int depth);
    void createObject(Node& node, const Serializer& declared);
    void readMembers(Node& node, int depth);
    bool readOwnedObject(Node& owner, const ElementEntry& reference, int depth);
    StringRef getTypeName(const Property::Value& entry) const;
    void checkRegistered(const Serializer& serializer);

    const Property::Value& m_document;
    std::shared_ptr<NotifyReceiver> m_receiver;
    std::unordered_map<StringRef, Serializer> m_serializers;
    std::unordered_map<std::int64_t, Node> m_nodes;
    std::deque<ElementEntry> m_backReferences;
    DeserializeContext m_context;
};

}
