#pragma once

#include "QuillonLib/Model/PptObjects/PptShape.h"

namespace Quillon::PptObjects {

/// The presentation program's numbers. Others occur, such as 4 for a click on a shape.
enum class PptTrigger : std::int64_t { None, OnPageClick, WithPrevious, AfterPrevious };

/// One effect of a slide's animation. Times are in seconds.
class PptEffectInfo final : public Zorlin::Serialization::Serializable {
public:
    static constexpr Zorlin::StringRef TypeName = "PptEffectInfo";
    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    std::int64_t ShapeId = 0;
    PptTrigger Trigger = PptTrigger::None;
    float Duration = 0;
    float TriggerDelayTime = 0;
    float RepeatDuration = 0;
    std::int64_t RepeatCount = 0;
    std::int64_t TargetParagraph = 0; ///< From 1; below that the effect is for the whole shape.
    bool IsTextEffect = false;

    /// Not stored: QlnSlide::CreateEffectSets fills it in. Empty unless the shape is at the slide's top level.
    std::weak_ptr<PptShape> TargetShape;

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

/// The animation of a slide.
class PptTimeLine final : public Zorlin::Serialization::Serializable {
public:
    static constexpr Zorlin::StringRef TypeName = "PptTimeLine";
    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    Zorlin::List<std::shared_ptr<PptEffectInfo>> MainSequence;

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

}
