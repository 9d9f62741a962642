#pragma once

#include "ZorlinCore/Property/Value.h"
#include "ZorlinGUI/Controls/SelectBox.h"

namespace Quillon {

/// A named recording quality, which is also an item of a select box. The width follows from the slides' aspect.
class VideoTemplate : public Zorlin::ReferenceCountableObject {
public:
    static constexpr float RowHeight = 52;

    VideoTemplate() = default;
    /// Numbers go through LimitVideoNumber. Throws Zorlin::InvalidFormatException for a member of another kind.
    explicit VideoTemplate(const Zorlin::Property::Value& element);

    Zorlin::Property::Value ToValue() const;

    void CreateItemVisual(Zorlin::GUI::SelectItemLayoutStatus& row);
    void UpdateItemVisual(Zorlin::GUI::SelectBoxStyle boxStyle, const Zorlin::Ptr<const Zorlin::Font>& font,
        const Zorlin::GUI::SelectItemLayoutStatus& row, const Zorlin::GUI::SelectItemDrawStatus& box);

    Zorlin::String Name;
    Zorlin::String Desc;
    int AudioBitrate = 0; ///< Bits per second.
    int VideoBitrate = 0;
    int VideoHeight = 0; ///< Pixels.
};

using VideoTemplates = Zorlin::List<Zorlin::Ptr<VideoTemplate>>;
using VideoTemplateList = Zorlin::GUI::SelectBox<VideoTemplate>;

/// Cuts a size or bit rate to a whole number from 0 to 10^9: more than any video needs, and safe to calculate with.
int LimitVideoNumber(double number);

/// The index of the first template of that name, or `fallback`.
int FindVideoTemplate(const VideoTemplates& templates, Zorlin::StringRef name, int fallback);

}
