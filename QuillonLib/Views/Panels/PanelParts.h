#pragma once

#include "QuillonLib/Editor/EditorEvents.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/Slider.h"

// The small things that several panels are made of.
namespace Quillon {

/// The block on the caret's line. Empty without a slide, and for a caret outside its blocks.
ScriptPtr GetCaretScript(const SlidePtr& slide);

Zorlin::Ptr<Zorlin::GUI::Button> AddIconButton(Zorlin::GUI::Widget& parent, Zorlin::StringRef name,
    Zorlin::Ptr<Zorlin::DrawableBitmap> icon = {}, Zorlin::StringRef toolTip = {},
    Zorlin::GUI::Button::Style style = Zorlin::GUI::Button::Style::Icon);
void SetIconAndToolTip(
    Zorlin::GUI::Button& button, Zorlin::Ptr<Zorlin::DrawableBitmap> icon, Zorlin::StringRef toolTip);

/// A slider that fills its row of a form and shows whole numbers.
Zorlin::Ptr<Zorlin::GUI::Slider> MakeFormSlider(Zorlin::StringRef name, float minimum, float maximum);

/// The same for a volume from 0 to 2, which it shows in per cent.
Zorlin::Ptr<Zorlin::GUI::Slider> MakeVolumeSlider(Zorlin::StringRef name);

/// While a panel writes the model's values into its controls, their change events are no edits of the user's.
class UpdateGuard {
public:
    bool IsRaised() const { return m_depth > 0; }

    /// It stays raised as long as the result lives.
    auto Raise()
    {
        ++m_depth;
        return Zorlin::ScopeGuard([this] { --m_depth; });
    }

private:
    int m_depth = 0;
};

}
