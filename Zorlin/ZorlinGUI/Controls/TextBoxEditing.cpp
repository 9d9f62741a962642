#include "ZorlinGUI/Controls/TextBox.h"

#include "ZorlinCore/Text/Unicode.h"
#include "ZorlinGUI/Controls/MenuPanel.h"
#include "ZorlinGUI/Controls/TextBoxCommands.h"
#include "ZorlinGUI/Controls/TextEntry.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Clipboard.h"
#include "ZorlinGUI/Native/VirtualKey.h"

namespace Zorlin::GUI {

template <typename Command, typename... Arguments>
void TextBox::perform(Arguments... arguments)
{
    m_commandManager.Perform(std::make_unique<Command>(*this, arguments...));
}

void TextBox::addEditingHandlers()
{
    InputText += [this](const InputTextEventArg& event) { handleInputText(event.text); };
    CompositionText += [this](const CompositionTextEventArg& event) { handleComposition(event); };
    CompositionStart += [this] { updateCompositionRegion(); };
    KeyDown += [this](KeyEventArg& event) {
        if (event.key != VirtualKey::Delete)
            return;
        event.handled = true;
        deleteCharacter(Direction::Forward);
    };
    Click += [this](const MouseEventArg& event) {
        if (event.right)
            showContextMenu(event.Position());
    };
    m_clearButton->Click += [this](const MouseEventArg&) {
        if (!m_readOnly)
            SelectAll();
        deleteSelection();
        Focus();
    };
    addEditCommandHandlers();
}

void TextBox::addEditCommandHandlers()
{
    Undo += [this](HandleEventArg& event) {
        event.handled = true;
        if (m_commandManager.Undo())
            TextChanged();
    };
    Redo += [this](HandleEventArg& event) {
        event.handled = true;
        if (m_commandManager.Redo())
            TextChanged();
    };
    Copy += [this](CopyEventArg& event) {
        event.handled = true;
        copySelection(event.cut);
    };
    Paste += [this](PasteEventArg& event) {
        event.handled = true;
        paste();
    };
    GetShortcutActions().Add(CreateCommandAction(
        "Delete", [this] { deleteSelection(); }, [this] { return canDeleteSelection(); }));
    GetShortcutActions().Add(CreateCommandAction("SelectAll", [this] { SelectAll(); }));
}

void TextBox::handleInputText(StringRef text)
{
    if (m_readOnly)
        return;
    for (const StringRef cluster : text.SplitGraphemes())
        typeCharacter(cluster);
    m_caretVisible = true;
    Redraw();
}

void TextBox::typeCharacter(StringRef cluster)
{
    char32_t codePoint = 0;
    if (!DecodeUtf8CodePoint(cluster, codePoint))
        return;
    if (codePoint == '\b') {
        deleteCharacter(Direction::Backward);
    } else if (codePoint == '\n' || codePoint == '\r') {
        m_multiLine ? insertNewLine() : EnterPressed();
    } else if (!IsControlCharacter(codePoint)) {
        perform<RemoveSelectRangeCommand>();
        perform<InsertStringCommand>(cluster);
        TextChanged();
    }
}

void TextBox::handleComposition(const CompositionTextEventArg& event)
{
    m_composition = ShapeComposition(m_measureLayout, event.segments);
    m_caretVisible = true;
    if (!event.flag)
        return;
    updateLineLayout();
    if (m_composition.IsEmpty())
        Redraw();
    else
        ensureCaretVisible();
}

void TextBox::insertNewLine()
{
    m_commandManager.BeginGroup();
    perform<RemoveSelectRangeCommand>();
    perform<NewLineCommand>();
    TextChanged();
}

void TextBox::deleteCharacter(Direction direction)
{
    if (m_readOnly)
        return;
    if (IsRangeSelected()) {
        deleteSelection();
        return;
    }
    const bool isAtLineEdge
        = direction == Direction::Backward ? m_caret.column == 0 : m_caret == m_lines.GetLineEnd(m_caret.line);
    if (isAtLineEdge) {
        m_commandManager.BeginGroup();
        perform<ConcatLineCommand>(direction);
    } else {
        perform<RemoveInLineCommand>(direction);
    }
    TextChanged();
}

void TextBox::deleteSelection()
{
    if (!canDeleteSelection())
        return;
    m_commandManager.BeginGroup();
    perform<RemoveSelectRangeCommand>();
    TextChanged();
}

void TextBox::copySelection(bool cut)
{
    if (!IsRangeSelected())
        return;
    Clipboard::SetText(GetSelectedText());
    if (cut)
        deleteSelection();
}

void TextBox::paste()
{
    const String text = m_readOnly ? String() : Clipboard::GetText();
    if (text.IsEmpty())
        return;
    m_commandManager.BeginGroup();
    perform<RemoveSelectRangeCommand>();
    perform<InsertStringCommand>(StringRef(text));
    TextChanged();
}

void TextBox::showContextMenu(Vector2 position)
{
    using Kind = GUIManager::SpecialShortcutKeys;
    const auto builtIn = [this](Kind kind, bool enabled) {
        const auto isEnabled = [enabled] { return enabled; };
        return MakePtr<MenuButton>(GUIManager::GetInstance().CreateSpecialShortcutKeyAction(this, kind, isEnabled));
    };
    const auto own
        = [this](StringRef name) { return MakePtr<MenuButton>(FindActionByName(GetShortcutActions(), name)); };
    // The chosen action is posted before the closing callback, which keeps the box alive until then.
    ShowPopupMenu(position,
        {
            builtIn(Kind::Undo, m_commandManager.CanUndo()),
            builtIn(Kind::Redo, m_commandManager.CanRedo()),
            MakePtr<MenuSeparator>(),
            builtIn(Kind::Cut, canDeleteSelection()),
            builtIn(Kind::Copy, IsRangeSelected()),
            builtIn(Kind::Paste, !m_readOnly),
            own("Delete"),
            own("SelectAll"),
        },
        [self = Ptr<TextBox>(this)](const Ptr<Widget>&, int) {});
}

}
