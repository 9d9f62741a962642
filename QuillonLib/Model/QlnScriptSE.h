#pragma once

#include "QuillonLib/Model/QlnSeBase.h"

namespace Quillon {

class QlnScript;

/// The sound that plays at the start of a script block.
class QlnScriptSE final : public QlnSeBase, public std::enable_shared_from_this<QlnScriptSE> {
public:
    static constexpr Zorlin::StringRef TypeName = "QlnScriptSE";

    using QlnSeBase::QlnSeBase;

    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    std::weak_ptr<QlnScript> Owner;

private:
    void announce(Change change) override;
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

}
