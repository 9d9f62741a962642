// The script editor's keys, input method, clipboard commands and caret.

#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/ScriptEditor/ScriptClipboard.h"
#include "QuillonLib/Views/ScriptEditor/ScriptEdits.h"
#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "ZorlinCore/Text/Unicode.h"
#include "ZorlinCore/Threads/Timer.h"
#include "ZorlinGUI/Controls/TextEntry.h"
#include "ZorlinGUI/Frames/Frame.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

// Turns keys, composed text and clipboard commands into changes of the slide. Typed text is split
// into graphemes, and each goes through edit(), which hands a ScriptEdits to the action and tells
// the user when the slide would be overfilled. Arrow keys bypass edit() and set the slide's caret
// and selection, with m_anchor as the end that stays put. The blink timer drives the caret and
// also closes the current undo group at each tick while the editor has focus.
void typeCharacter(ScriptEdits& edits, StringRef cluster)
{
    char32_t codePoint = 0;
    if (!DecodeUtf8CodePoint(cluster, codePoint))
        return;
    if (codePoint == '\b') {
        edits.BackSpace();
    } else if (codePoint == '\n' || codePoint == '\r') {
        edits.RemoveSelection();
        edits.InsertNewLine(true);
    } else if (!IsControlCharacter(codePoint)) {
        // The code point only chose the case. The whole cluster is inserted, so combining marks
        // stay with their base character.
        edits.InsertCharacter(cluster);
    }
}

}

void SlideScriptEditor::addKeyboardHandlers()
{
    SetTabStop(true);
    SetTabIndex(0);
    SetTabKeyMovesFocus(true);
    m_blinkTimer.Start(GetCaretBlinkTime(), [this] { blink(); });

    GotFocus += [this] {
        showCaret();
        updateCompositionRegion();
    };
    KeyDown += [this](KeyEventArg& event) { handleKeyDown(event); };
    InputText += [this](const InputTextEventArg& event) { handleInputText(event.text); };
    CompositionStart += [this] { updateCompositionRegion(); };
    CompositionText += [this](const CompositionTextEventArg& event) {
        // Text being composed lives in the line list alone. It reaches the project only when it
        // arrives as InputText.
        m_lines.SetComposition(event.segments);
        m_caretVisible = true;
        if (event.flag)
            updateLineLayout();
    };

    Copy += [this](CopyEventArg& event) {
        // Set before the attempt, so a copy that fails still counts as handled. Cutting takes the
        // same path, told apart by event.cut.
        event.handled = true;
        editOrReport("セリフのコピーに失敗しました",
            [&](ScriptEdits& edits) { CopySelectedScripts(*m_editor, edits, event.cut); });
    };
    Paste += [this](PasteEventArg& event) {
        event.handled = true;
        editOrReport("セリフの貼り付けに失敗しました", [this](ScriptEdits& edits) { PasteScripts(m_editor, edits); });
    };
}

void SlideScriptEditor::OnActivateTextInput()
{
    if (Frame* frame = GetOwnerFrame())
        frame->EnableTextInput(true);
    else
        ZORLIN_WARNING("owner frame is empty");
}

void SlideScriptEditor::SetCompostionRegion(const RectF& region)
{
    if (GetOwnerFrame())
        TextInput::SetCompostionRegion(region);
    else
        ZORLIN_WARNING("owner frame is empty");
}

bool SlideScriptEditor::edit(const std::function<void(ScriptEdits&)>& action)
{
    // Having nothing to edit counts as success, since false is kept for a refused edit.
    if (!m_slide || m_slide->Scripts.IsEmpty())
        return true;
    ScriptEdits edits(*m_editor, m_slide);
    try {
        action(edits);
    } catch (const ScriptTooLongException& exception) {
        ShowErrorMessageBox(GetOwnerFrame(), exception.what());
        return false;
    }
    return true;
}

void SlideScriptEditor::editOrReport(StringRef failureText, const std::function<void(ScriptEdits&)>& action)
{
    try {
        // The result can be ignored: a refusal for length was already shown by edit(), so the user
        // gets one message and not two.
        edit(action);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(GetOwnerFrame(), failureText);
    }
}

void SlideScriptEditor::handleInputText(StringRef text)
{
    // Once one character is refused, so would the rest be.
    for (const StringRef cluster : text.SplitGraphemes()) {
        // Each cluster is an edit of its own, so those before a refusal stay. If the fourth of
        // five is refused, three are kept and the fifth is not tried.
        if (!edit([cluster](ScriptEdits& edits) { typeCharacter(edits, cluster); }))
            break;
    }
    showCaret();
}

void SlideScriptEditor::handleKeyDown(KeyEventArg& event)
{
    static const std::map<int, Position (ScriptLineList::*)(Position) const> arrowSteps{
        {VirtualKey::Left, &ScriptLineList::GetLeftOf},
        {VirtualKey::Up, &ScriptLineList::GetAbove},
        {VirtualKey::Right, &ScriptLineList::GetRightOf},
        {VirtualKey::Down, &ScriptLineList::GetBelow},
    };

    if (event.key == VirtualKey::Delete) {
        event.handled = true;
        // Taken with any modifier held, unlike the arrows, which with Ctrl or Alt are left
        // unhandled.
        edit(&ScriptEdits::RemoveForward);
    } else if (arrowSteps.contains(event.key) && !event.ctrl && !event.alt) {
        event.handled = true;
        moveCaret(arrowSteps.at(event.key), event.shift);
    }
}

void SlideScriptEditor::moveCaret(Position (ScriptLineList::*step)(Position) const, bool extendSelection)
{
    if (m_lines.Count() == 0)
        return;
    // The anchor must be settled before the caret moves. With the caret at column 3 and no
    // selection, Shift+Right stores 3, moves to 4 and selects 3 to 4. A plain arrow drops the
    // selection and moves from the caret.
    if (!extendSelection)
        m_slide->SetSelectRange({}, {});
    else if (!m_slide->HasSelection())
        m_anchor = getCaret();
    else
        anchorSelection();

    m_slide->SetCaret((m_lines.*step)(getCaret()));
    if (extendSelection)
        m_slide->SetSelectRange(m_anchor, getCaret());
}

/// An edit or an undo selects without the anchor. Such a selection is held at the end away from the caret.
void SlideScriptEditor::anchorSelection()
{
    // With a selection from column 2 to 6 and the caret at 6, the anchor becomes 2. If the caret
    // is at neither end, the earlier anchor stays.
    const Position caret = getCaret();
    if (caret == m_slide->SelectStart)
        m_anchor = m_slide->SelectEnd;
    else if (caret == m_slide->SelectEnd)
        m_anchor = m_slide->SelectStart;
}

void SlideScriptEditor::showCaret()
{
    m_caretVisible = true;
    // Restarts the half interval that blink() waits for, so the caret does not vanish right after
    // a key or click.
    m_caretResetAt = Timer::GetMilliseconds();
    Redraw();
}

void SlideScriptEditor::blink()
{
    if (!IsFocused())
        return;
    // What is typed between two ticks is one undo step.
    m_editor->BeginEditGroup();
    // With an interval of 500 ms, a tick 100 ms after a key press keeps the caret shown, as 100 is
    // under 250. The next tick, at 600 ms, hides it.
    if (m_caretResetAt + GetCaretBlinkTime() / 2 < Timer::GetMilliseconds())
        m_caretVisible = !m_caretVisible;
    Redraw();
}

}
