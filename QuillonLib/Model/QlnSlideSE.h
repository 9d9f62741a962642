/*
 * Gives the shared sound model a type name and a link to its slide.
 */
#pragma once

#include "QuillonLib/Model/QlnSeBase.h"

namespace Quillon {

class QlnSlide;

/// The sound that plays at a slide's transition.
class QlnSlideSE final : public QlnSeBase, public std::enable_shared_from_this<QlnSlideSE> {
public:
    static constexpr Zorlin::StringRef TypeName = "QlnSlideSE";

    using QlnSeBase::QlnSeBase;

    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    // Weak, so the sound does not keep its slide alive; lock it and check for null.
    std::weak_ptr<QlnSlide> Owner;

private:
    void announce(Change change) override;
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

}
