/*
 * Takes a key combination for one command from the keyboard and shows it like a text box. Typing
 * changes only m_keys and repeats the duplicate check, so the dialog's balloon follows each key
 * press. The GUI manager learns of the new key in CommitKeys(), when the field loses the focus.
 */
#include "QuillonLib/Views/Dialogs/KeyWidget.h"

#include "QuillonLib/Views/Dialogs/KeyMapDialog.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float Width = 150;
constexpr float HoverValueStep = -0.1f;
constexpr Vector2 HighlightMargin{4, 2};
constexpr float HighlightRound = 2;
constexpr Vector2 HalfCaret{0, 8};

struct KeySkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<RectElement> highlight = figure.AddNew<RectElement>("Highlight");
    Ptr<MutableTextElement> text = figure.AddNew<MutableTextElement>("Text");
    Ptr<LineElement> caret = figure.AddNew<LineElement>("Caret");
};

// A modifier does so only until the rest of its combination arrives.
bool clearsField(int key)
{
    using namespace VirtualKey;
    // For Ctrl+K, the press of Ctrl empties the field first, then K arrives with the ctrl flag set
    // and fills it.
    return key == Back || key == Delete || key == Shift || key == Ctrl || key == Alt;
}

// Any other key would be lost, or turn into another, at the next start.
bool survivesKeyFile(const ShortcutKey& key)
{
    return ShortcutKey::Parse(key.ToString()) == key;
}

}

// getRegisteredKeys() reads m_command, which therefore has to be declared before m_keys.
KeyWidget::KeyWidget(KeyMapDialog& dialog, StringRef command)
    : m_dialog(dialog)
    , m_command(command)
    , m_keys(getRegisteredKeys())
{
    SetName("key:" + m_command);
    SetShortcutsDisabled(true);
    SetSize({Width, CurrentStyle().Base.InputHeight});

    KeyDown += [this](KeyEventArg& event) { handleKeyDown(event); };
    LostFocus += [this] {
        CommitKeys();
        m_dialog.ShowDuplicateWarning(nullptr, {}, {});
    };
    for (Event<>* event : {&GotFocus, &LostFocus, &MouseEnter, &MouseLeave})
        *event += [this] { Redraw(); };
}

void KeyWidget::handleKeyDown(KeyEventArg& event)
{
    // Set for every key, even one that leaves the field as it was.
    event.handled = true;
    const ShortcutKey key(event.key, event.ctrl, event.shift, event.alt);
    if (clearsField(event.key))
        m_keys.clear();
    else if (survivesKeyFile(key))
        m_keys = {key};
    CheckDuplicate();
    Redraw();
}

KeySequence KeyWidget::getRegisteredKeys() const
{
    const KeySequence* keys = GUIManager::GetInstance().GetShortcutKeys(m_command);
    return keys ? *keys : KeySequence();
}

String KeyWidget::findOtherCommand() const
{
    // The field's own command is excluded, or a registered key would count as its own duplicate.
    return GUIManager::GetInstance().FindCommandByShortcutKeys(m_keys, {m_command});
}

void KeyWidget::CheckDuplicate()
{
    const String other = findOtherCommand();
    m_dialog.ShowDuplicateWarning(other.IsEmpty() ? nullptr : this, "キー設定が重複しています.", other);
}

void KeyWidget::CommitKeys()
{
    // A duplicate is never registered: the field goes back to its former keys. Unchanged keys are
    // not set again, so KeysCommitted means a real change.
    if (!findOtherCommand().IsEmpty()) {
        ReloadKeys();
    } else if (m_keys != getRegisteredKeys()) {
        GUIManager::GetInstance().SetShortcutKeys(m_command, m_keys);
        // Raised after the GUI manager has the new keys, as the listeners bring the actions up to
        // date from there.
        KeysCommitted();
    }
}

void KeyWidget::ReloadKeys()
{
    m_keys = getRegisteredKeys();
    Redraw();
}

void KeyWidget::CreateSkinElements()
{
    ResetFigure<KeySkinElem>(*this);
}

void KeyWidget::UpdateSkinElements()
{
    const auto* skin = FindSkinElem<KeySkinElem>(*this);
    // Nothing can be placed before CreateSkinElements() has run.
    if (!skin)
        return;
    const auto& style = CurrentStyle().TextBox;
    const InteractionState state = StateOf(*this);
    const RectF client = GetClientRect();

    GUIColorSet backColors = style.BackColor;
    backColors.Hovered = StepValue(backColors.Normal, HoverValueStep);
    SetBox(*skin->background, client, backColors.Get(state), style.Round);
    // The focus widens the outline from 1 to 2, except in a style without a border.
    SetOutline(*skin->background, IsFocused() && style.BorderWidth != 0 ? 2 : 1, style.BorderColor.Get(state));

    const String text = GetText();
    SetCaption(*skin->text, CurrentSkin().GetNormalFont(), text, CurrentStyle().Base.ForeColor.Get(state));
    CenterText(*skin->text, client);

    // Depends on CenterText() having placed the text.
    const RectF ink = skin->text->GetInkBounds().Translated(skin->text->GetPosition());
    // Ink of 40 by 12 at (55, 6) gives a box of 48 by 16 at (51, 4).
    const RectF highlight{ink.x - HighlightMargin.x, ink.y - HighlightMargin.y, ink.width + 2 * HighlightMargin.x,
        ink.height + 2 * HighlightMargin.y};
    SetBox(*skin->highlight, highlight, style.SelectRangeColor.Get(state), HighlightRound);
    skin->highlight->SetVisible(IsFocused() && !text.IsEmpty());

    SetLine(*skin->caret, client.Center() - HalfCaret, client.Center() + HalfCaret, 1, style.TextColor.Normal);
    // With the focus, an empty field shows the caret and a filled one the highlight; without it,
    // neither shows.
    skin->caret->SetVisible(IsFocused() && text.IsEmpty());
}

}
