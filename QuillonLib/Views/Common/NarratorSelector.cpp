/*
 * Holds one narrator and draws it as a box with icon, name and a down mark. A click opens a
 * NarratorPopupListPanel below the box; when that closes, its selected item goes through
 * SetNarrator, which raises NarratorChanged and asks for a redraw. The setters change state and
 * request the redraw, while UpdateSkinElements turns the state into colours and positions.
 */
#include "QuillonLib/Views/Common/NarratorSelector.h"

#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Common/NarratorPopupListPanel.h"
#include "ZorlinCore/Threads/Timer.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float NameLeft = 40;
constexpr float IconInset = 2;
constexpr float BorderedIconInset = 4;
constexpr Vector2 MarkInset{10, 12};
constexpr Color NoNarratorColor = Color::FromBytes(105, 105, 105);

/// Keeps the press that closed the popup from opening it again.
constexpr std::uint64_t ReopenGuardMs = 200;

struct NarratorSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<MutableTextElement> name = figure.AddNew<MutableTextElement>("Text");
    Ptr<BitmapElement> icon = figure.AddNew<BitmapElement>("Icon");
    // Carries the mark, so that a new width moves the group and the path can stay as it was built.
    Ptr<GroupElement> markGroup = figure.AddNew<GroupElement>();
    Ptr<PathElement> mark = markGroup->AddNew<PathElement>();
};

}

NarratorSelector::NarratorSelector()
    : WidthScalableLayoutSupport(this)
{
    const auto& metrics = GetQuillonGUIStyle()->ScriptEditorMetrics;
    SetSize({metrics.SelectorWidth, metrics.SelectorHeight});
    Click += [this](const MouseEventArg&) { showPopup(); };
}

void NarratorSelector::SetNarrator(const NarratorInfo& narrator, bool byUser)
{
    // Names alone decide: a record with the same name but another icon or colour is not taken
    // over.
    if (narrator.Name == m_narrator.Name)
        return;
    m_narrator = narrator;
    // Raised after the assignment, so a listener that calls GetNarrator gets the new one.
    NarratorChanged(byUser);
    Redraw();
}

void NarratorSelector::SetBordered(bool bordered)
{
    // The exchange stores the new value and returns the old one, so setting the same value again
    // costs no redraw.
    if (std::exchange(m_bordered, bordered) != bordered)
        Redraw();
}

void NarratorSelector::SetOpacity(float opacity)
{
    if (std::exchange(m_opacity, opacity) != opacity)
        Redraw();
}

void NarratorSelector::showPopup()
{
    // A popup closed at 5000 ms blocks clicks up to and including 5200; from 5201 on a click opens
    // it again.
    if (Timer::GetMilliseconds() <= m_popupClosedAt + ReopenGuardMs)
        return;

    const auto popup = MakePtr<NarratorPopupListPanel>(this);
    popup->SetName(String::Format("{}:Popup", GetName()));
    // The callback holds a Ptr to the selector, because it still writes to it when the popup
    // closes.
    popup->ShowPopup(this, {0, GetHeight()}, [self = Ptr(this)](const Ptr<Widget>& closed, int) {
        self->m_popupClosedAt = Timer::GetMilliseconds();
        // Closing without a choice yields the narrator that was selected before, which SetNarrator
        // then ignores by its name.
        if (const auto item = closed.As<NarratorPopupListPanel>()->GetSelectedItem())
            self->SetNarrator(item->GetNarrator(), true);
    });
    popup->TakeKeys();
}

Property::Value NarratorSelector::Inspect() const
{
    auto properties = Widget::Inspect();
    properties["Narrator"] = m_narrator.Name;
    return properties;
}

void NarratorSelector::CreateSkinElements()
{
    ResetFigure<NarratorSkinElem>(*this);
    const float side = GetQuillonGUIStyle()->ScriptEditorMetrics.SelectorHeight;
    // Inside a square of the selector's style height: with the default 32, the triangle's box is
    // 12 wide and 8 high.
    const RectF markRect{MarkInset.x, MarkInset.y, side - 2 * MarkInset.x, side - 2 * MarkInset.y};
    FindSkinElem<NarratorSkinElem>(*this)->mark->SetPath(CurrentSkin().MakeDownTrianglePath(markRect));
}

void NarratorSelector::UpdateSkinElements()
{
    // Until CreateSkinElements has run there is no figure to update.
    const auto* skin = FindSkinElem<NarratorSkinElem>(*this);
    if (!skin)
        return;
    const auto& style = *GetQuillonGUIStyle();
    const RectF client = GetClientRect();

    SetBox(*skin->background, client, style.SelectorBackColor.Get(StateOf(*this)), style.SelectorMargin);
    SetOutline(*skin->background, 1, m_bordered ? style.SelectorFrameColor.Get(StateOf(*this)) : Color::Transparent());

    const bool hasName = !m_narrator.Name.IsEmpty();
    // The name and the mark share this colour, so without a narrator both turn grey.
    const Color color = (hasName ? m_narrator.Color : NoNarratorColor).WithAlpha(m_opacity);
    SetCaption(*skin->name, CurrentSkin().GetNormalFont(), hasName ? StringRef(m_narrator.Name) : "---", color);
    PlaceText(*skin->name, NameLeft, client);

    // A square as high as the widget. At a height of 32 the icon is 28 wide, or 24 with a border,
    // which needs the larger inset.
    const RectF iconCell{client.x, client.y, client.height, client.height};
    SetPicture(*skin->icon, m_narrator.Icon, iconCell.Inflated(m_bordered ? -BorderedIconInset : -IconInset),
        Color::White().WithAlpha(m_opacity));

    const float side = style.ScriptEditorMetrics.SelectorHeight;
    // Puts the mark's square at the right edge and centres it vertically: a widget 40 high with a
    // square of 32 moves it down by 4.
    skin->markGroup->SetTransform(Matrix3x3::Translation(client.Right() - side, (client.height - side) / 2));
    skin->mark->SetFillBrush(color);
}

}
