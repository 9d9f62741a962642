#pragma once

#include "QuillonLib/Model/PptObjects/PptSlide.h"

namespace Quillon::PptObjects {

/// A snapshot of a whole presentation. A project keeps its slides, and reads those in place of the file.
class PptPresensation final : public Zorlin::Serialization::Serializable {
public:
    static constexpr Zorlin::StringRef TypeName = "PptPresensation";
    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    float SlideWidth = 0; ///< In points.
    float SlideHeight = 0;
    std::int64_t LastWriteTime = 0; ///< As Ostrel::GetFileLastWriteTime gives it.
    Zorlin::List<std::shared_ptr<PptSlide>> Slides;

    // Not stored: of the file that was read, as QlnProject::PptSlideFileDigest keeps it.
    Zorlin::String FileDigest;
    bool PlaysSoundsOfItsOwn = false; ///< A slide has a transition's or an effect's sound.

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

/// The snapshot of the value tree that a presentation renders. Unknown keys are ignored, and a value of the wrong kind
/// throws Zorlin::InvalidFormatException or Zorlin::InvalidOperationException.
std::shared_ptr<PptPresensation> DeserializePresentation(const Zorlin::Property::Value& value);

}
