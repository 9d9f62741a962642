#pragma once

#include "ZorlinCore/Serialization/SerializeContext.h"

#include <map>
#include <unordered_map>

namespace Zorlin::Serialization {

/// Turns a graph of objects into one document, whose form Docs/project-file.md describes.
class ObjectGraphWriter {
public:
    /// An empty root gives a document without "obj". Throws InvalidOperationException for an empty list element.
    static Property::Value Serialize(const std::shared_ptr<const Serializable>& root);

private:
    /// Objects are numbered from 1, so this stands for none.
    static constexpr std::int64_t NoObject = 0;

    struct Node {
        const Serializable* Object;
        List<std::pair<StringRef, std::int64_t>> Members;
        List<std::int64_t> Elements;
    };

    ObjectGraphWriter() = default;

    std::int64_t collectObjects(const MemberRecord& record);
    Property::Value numberTypes();
    Property::Value writeObjects() const;
    Property::Value writeObject(const Node& node) const;

    SerializeContext m_context;
    std::map<StringRef, int> m_typeIndices;
    std::unordered_map<const Serializable*, std::int64_t> m_numbers;
    List<Node> m_nodes; ///< In the order of their numbers.
};

}
