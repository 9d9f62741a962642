#pragma once

// The records of the controls' figures. Each adds its elements to the figure in the order of its members, which is
// the order of painting. Every skin uses the same records, so a new skin can update the figures of the old one.

#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/BitmapTextElement.h"
#include "ZorlinCore/Graphics/EllipseElement.h"
#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Graphics/LineElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinCore/Graphics/PathElement.h"
#include "ZorlinCore/Graphics/RectElement.h"

namespace Zorlin::GUI {

struct SkinElem : ReferenceCountableObject {
    explicit SkinElem(GroupElement& group)
        : figure(group)
    {
    }

    GroupElement& figure;
};

struct ButtonSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<BitmapTextElement> text = figure.AddNew<BitmapTextElement>("Text");
    Ptr<BitmapElement> icon = figure.AddNew<BitmapElement>("Icon");
    Ptr<RectElement> focusMark = figure.AddNew<RectElement>("FocusMark");
};

struct LabelSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<BitmapTextElement> text = figure.AddNew<BitmapTextElement>("Text");
};

struct CheckBoxSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<BitmapTextElement> text = figure.AddNew<BitmapTextElement>("Text");
    Ptr<RectElement> boxBackground = figure.AddNew<RectElement>("BoxBackground");
    Ptr<GroupElement> checkMarkGroup = figure.AddNew<GroupElement>();
    Ptr<PathElement> checkMark = checkMarkGroup->AddNew<PathElement>();
};

struct RadioButtonSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<BitmapTextElement> text = figure.AddNew<BitmapTextElement>("Text");
    Ptr<EllipseElement> boxBackground = figure.AddNew<EllipseElement>("BoxBackground");
    Ptr<EllipseElement> dot = figure.AddNew<EllipseElement>();
};

struct TextBoxSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<MutableTextElement> placeholder = figure.AddNew<MutableTextElement>("Placeholder");
};

struct NumInputSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<GroupElement> inputArea = figure.AddNew<GroupElement>();
    Ptr<MutableTextElement> unitText = figure.AddNew<MutableTextElement>();
};

struct MenuPanelSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
};

struct MenuButtonSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<BitmapTextElement> text = figure.AddNew<BitmapTextElement>("Text");
    Ptr<BitmapTextElement> shortcut = figure.AddNew<BitmapTextElement>("Shortcut");
};

struct MenuSeparatorSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<LineElement> line = figure.AddNew<LineElement>("Line");
};

struct MenuSubMenuSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<BitmapTextElement> text = figure.AddNew<BitmapTextElement>("Text");
    Ptr<PathElement> triangle = figure.AddNew<PathElement>("Triangle");
};

struct MenuBarSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<BitmapElement> logo = figure.AddNew<BitmapElement>("BackGroundLogo");
    Ptr<LineElement> bottomLine = figure.AddNew<LineElement>("BottomLine");
};

struct MenuBarItemSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<BitmapTextElement> text = figure.AddNew<BitmapTextElement>("Text");
};

struct ScrollBarSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<RectElement> knob = figure.AddNew<RectElement>("Knob");
    Ptr<RectElement> up = figure.AddNew<RectElement>("Up");
    Ptr<PathElement> upMark = figure.AddNew<PathElement>("UpMark");
    Ptr<RectElement> down = figure.AddNew<RectElement>("Down");
    Ptr<PathElement> downMark = figure.AddNew<PathElement>("DownMark");
};

struct SelectBoxSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>();
    Ptr<MutableTextElement> text = figure.AddNew<MutableTextElement>();
    Ptr<PathElement> downMark; ///< In a group of its own, above the rows.
};

struct TextItemSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<BitmapElement> icon = figure.AddNew<BitmapElement>("Icon");
    Ptr<MutableTextElement> text = figure.AddNew<MutableTextElement>("Text");
};

struct ProgressBarSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<RectElement> bar = figure.AddNew<RectElement>("Bar");
    Ptr<RectElement> border = figure.AddNew<RectElement>("Border");
};

struct SeparatorSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<BitmapElement> icon = figure.AddNew<BitmapElement>();
    Ptr<MutableTextElement> text = figure.AddNew<MutableTextElement>("Text");
    Ptr<LineElement> leadLine = figure.AddNew<LineElement>();
    Ptr<LineElement> trailLine = figure.AddNew<LineElement>();
};

struct SliderSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> bar = figure.AddNew<RectElement>("Bar");
    Ptr<EllipseElement> knob = figure.AddNew<EllipseElement>("Knob");
};

}
