/*
 * Paints a box with an icon and one line of text for the assigned sound. The setters store their
 * value and ask for a redraw; UpdateSkinElements then derives text and colour from the item and
 * the error text together.
 */
#include "QuillonLib/Views/SoundLibrary/AudioSelectButton.h"

#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float LabelLeft = 40;
constexpr float IconInset = 6;

}

AudioSelectButton::AudioSelectButton()
    : WidthScalableLayoutSupport(this)
{
    const auto& metrics = GetQuillonGUIStyle()->ScriptEditorMetrics;
    SetFillWidth(true);
    SetSize({metrics.SelectorWidth, metrics.SelectorHeight});
}

// Compares the pointers, so setting the same object again causes no redraw, even if its name has
// changed since.
void AudioSelectButton::SetAudioItem(std::shared_ptr<AudioItem> item)
{
    if (item == m_item)
        return;
    m_item = std::move(item);
    Redraw();
}

void AudioSelectButton::SetErrorText(String text)
{
    m_errorText = std::move(text);
    Redraw();
}

String AudioSelectButton::GetText() const
{
    if (m_item)
        return m_item->GetName();
    return m_errorText.IsEmpty() ? "---" : m_errorText;
}

void AudioSelectButton::CreateSkinElements()
{
    ResetFigure<TextItemSkinElem>(*this);
}

void AudioSelectButton::UpdateSkinElements()
{
    const auto* skin = FindSkinElem<TextItemSkinElem>(*this);
    if (!skin)
        return;
    const GUIStyle& style = CurrentStyle();
    const InteractionState state = StateOf(*this);
    const RectF client = GetClientRect();

    SetBox(*skin->background, client, style.SelectBox.BackColor.Get(state), style.SelectBox.DefaultBoxRound);
    SetOutline(*skin->background, 1, style.SelectBox.BorderColor.Get(state));

    // Follows the same precedence as GetText: an item hides the error text but does not erase it,
    // so the error shows again once the item is cleared. The "---" placeholder has the normal
    // colour.
    const bool showsError = !m_item && !m_errorText.IsEmpty();
    const Color color = (showsError ? style.Base.ErrorColor : style.Base.ForeColor).Get(state);
    SetCaption(*skin->text, CurrentSkin().GetNormalFont(), GetText(), color);
    PlaceText(*skin->text, LabelLeft, client);

    // A square as high as the button, shrunk by 6 on each side: a height of 32 leaves an icon of
    // 20 by 20.
    const RectF iconCell{client.x, client.y, client.height, client.height};
    SetPicture(*skin->icon, ImageResources::GetInstance().Se2Icon, iconCell.Inflated(-IconInset), color);
}

}
