/*
 * Holds a small stored record that a project lists as its first member and may lack; it has no
 * setters that announce changes.
 */
#pragma once

#include "QuillonLib/Model/QlnObject.h"

namespace Quillon {

/// The application that created a project.
class QlnProjectInfo final : public QlnObject {
public:
    static constexpr Zorlin::StringRef TypeName = "QlnProjectInfo";

    using QlnObject::QlnObject;

    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    Zorlin::String AppName;
    std::int64_t Version = 0; ///< Packed: 10002110 is 1.0.2.11.

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

}
