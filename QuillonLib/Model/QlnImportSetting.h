#pragma once

#include "QuillonLib/Model/QlnObject.h"

namespace Quillon {

/// How the slides of a presentation become script blocks.
class QlnImportSetting final : public QlnObject {
public:
    static constexpr Zorlin::StringRef TypeName = "QlnImportSetting";

    using QlnObject::QlnObject;

    /// The inverse of ToValue. What the value lacks keeps its default.
    static std::shared_ptr<QlnImportSetting> FromValue(
        const Zorlin::Property::Value& value, std::shared_ptr<Zorlin::NotifyReceiver> receiver = nullptr);

    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    Zorlin::String Narrator;
    Zorlin::String FirstNarrator;
    bool ReadIntialScript = true; ///< Make blocks from the texts of the shapes.
    bool MuteIntialScript = false;
    bool ReadNote = false; ///< Make blocks from the notes.
    bool MuteNote = false;
    bool ClickReplenishment = true; ///< After the notes, add the click markers that the slide still lacks.
    Zorlin::String ClickTexts; ///< The lines of the notes that stand for a click, separated by ";".
    bool SkipPreviewVideo = false;
    bool ReadFooter = false;
    bool ReadDate = false;
    bool ReadTable = true;

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

}
