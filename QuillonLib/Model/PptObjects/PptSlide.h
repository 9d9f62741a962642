#pragma once

#include "QuillonLib/Model/PptObjects/PptTimeLine.h"

#include <optional>

namespace Quillon {

/// What a synchronisation with the presentation found for a slide.
enum class SlideChangeState { Unchanged, ClickCountChanged, TextChanged, Added, Removed };

}

namespace Quillon::PptObjects {

/// How a slide comes and goes. Times are in seconds.
class PptTransision final : public Zorlin::Serialization::Serializable {
public:
    static constexpr Zorlin::StringRef TypeName = "PptTransision";
    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    bool AdvanceOnClick = false;
    bool AdvanceOnTime = false;
    float AdvanceTime = 0;
    float Duration = 0;
    PptEntryEffect EntryEffect = PptEntryEffect::None; ///< Only a number above 0 is a transition.

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

/// One slide as the presentation had it when it was last read.
class PptSlide final : public Zorlin::Serialization::Serializable {
public:
    static constexpr Zorlin::StringRef TypeName = "PptSlide";
    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    /// The seconds that the transition takes; 0 without one.
    float GetTransitionTime() const;

    /// The seconds, transition included, after which the slide is left by itself; none when it waits for a click.
    std::optional<float> GetAutoAdvanceTime() const;

    /// The first top-level shape that the effect names, or none.
    std::shared_ptr<PptShape> FindTargetShape(const PptEffectInfo& effect) const;

    Zorlin::String Name;
    std::int64_t SlideNumber = -1;
    bool Hidden = false;
    std::shared_ptr<PptTransision> Transision; ///< May be empty.
    Zorlin::String NoteText;
    PptShapeList Shapes;
    std::shared_ptr<PptTimeLine> TimeLine; ///< May be empty.

    // Not stored: the notes of a synchronisation while it matches slides.
    SlideChangeState SyncState = SlideChangeState::Unchanged;
    std::int64_t SyncIndex = -1; ///< Of the counterpart in the other list of slides.
    Zorlin::String InitialScriptText;

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

}
