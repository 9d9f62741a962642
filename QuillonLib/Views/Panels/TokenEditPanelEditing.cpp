// The token panel's edits: the pointer's gestures, the reading box and the reset actions.

#include "QuillonLib/Model/KanteloModel/Kana.h"
#include "QuillonLib/Views/Panels/TokenEditPanel.h"
#include "QuillonLib/Views/Panels/TokenValues.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float PronEditVerticalPadding = 3;

}

// The pointer

void TokenEditPanel::addPointerHandlers()
{
    // A press while a gesture is still open is ignored: beginning another would open a second edit
    // before the first has ended.
    MouseDown += [this](const MouseEventArg& event) {
        if (event.left && !m_gesture)
            onMouseDown(event.Position());
    };
    MouseMove += [this](const MouseEventArg& event) {
        // The release may have gone elsewhere, for instance to a message box.
        if (!event.left)
            endGesture();
        onMouseMove(event.Position());
    };
    MouseUp += [this](const MouseEventArg& event) { onMouseUp(event.Position()); };
    MouseLeave += [this] { onMouseLeave(); };
}

// The readings lie inside the syllable cells, so they are tested first; otherwise a press on one
// would paint a pitch. m_script is used unchecked below, because the row has words only when there
// is a speech block.
void TokenEditPanel::onMouseDown(Vector2 point)
{
    m_selectedToken = m_row.FindWordAt(point);
    Redraw();

    const QlnTokenEditMode mode = GetTokenEditMode();
    if (const int token = m_row.FindReadingAt(point); token != TokenRow::NoToken) {
        beginPronEdit(m_row.GetTokens()[token]);
    } else if (mode == QlnTokenEditMode::Duration) {
        m_draggedHandle = hitTestDurationEdge(point);
        if (m_draggedHandle) {
            showResizeCursor(true);
            beginGesture();
        }
    } else if (mode != QlnTokenEditMode::None && m_row.FindSyllableAt(point)) {
        beginGesture();
        // If setting the first value throws, the edit is closed again; otherwise it stays open
        // until the release.
        ScopeGuard abandon([this] { endGesture(); });
        setSyllableValueAt(point);
        abandon.Dismiss();
    }
}

void TokenEditPanel::onMouseMove(Vector2 point)
{
    const bool editsDurations = GetTokenEditMode() == QlnTokenEditMode::Duration;
    m_hoveredReading = m_gesture ? TokenRow::NoToken : m_row.FindReadingAt(point);
    m_labeledToken = m_draggedHandle ? m_draggedHandle->syllable.token : m_row.FindWordAt(point);
    showResizeCursor(m_draggedHandle || (editsDurations && hitTestDurationEdge(point)));
    if (m_draggedHandle)
        dragDurationEdge(*m_draggedHandle, point);
    else if (m_gesture)
        setSyllableValueAt(point);
    Redraw();
}

void TokenEditPanel::onMouseUp(Vector2 point)
{
    // Runs after the last value is set, and also if that throws. A dragged handle takes no value
    // here and keeps that of its last move.
    const ScopeGuard end([this] { endGesture(); });
    if (m_gesture && !m_draggedHandle)
        setSyllableValueAt(point);
}

void TokenEditPanel::onMouseLeave()
{
    m_labeledToken = m_hoveredReading = TokenRow::NoToken;
    // With the mouse captured, the moves and the release still arrive, so the gesture goes on
    // outside the panel.
    if (GUIManager::GetInstance().GetMouseCapture() != this)
        endGesture();
}

void TokenEditPanel::beginGesture()
{
    // Opening the scope stops a preview, at which the panel would turn from the spoken block to the caret's.
    m_keepsTarget = true;
    // Without this, a failure to open the edit would leave the panel tied to its block.
    ScopeGuard abandon([this] { m_keepsTarget = false; });
    m_gesture = std::make_unique<TokenEditScope>(m_editor, m_script);
    abandon.Dismiss();
}

// Each move without the left button comes here, even with no gesture open. It must then leave
// m_keepsTarget alone, because the reading box may have set it.
void TokenEditPanel::endGesture()
{
    m_draggedHandle.reset();
    if (!m_gesture)
        return;
    // The edit ends while the block is still kept, so what the editor announces here cannot change
    // the target.
    m_gesture.reset();
    releaseTarget();
}

void TokenEditPanel::releaseTarget()
{
    m_keepsTarget = false;
    UpdateTargetScript();
}

void TokenEditPanel::setSyllableValueAt(Vector2 point)
{
    const SyllableLayout* cell = m_row.FindSyllableAt(point);
    if (!cell)
        return;
    if (GetTokenEditMode() == QlnTokenEditMode::Accent) {
        m_editor->SetSyllableAccent(m_script, cell->token, cell->syllable, TokenRow::YToAccent(point.y));
    } else if (GetTokenEditMode() == QlnTokenEditMode::Intonation) {
        // The editor takes an offset from the engine's value, while the pointer gives the absolute
        // one: y = 107 means 1.5, and with an engine value of 0.5 the offset is 1.
        const float offset = TokenRow::YToIntonation(point.y) - GetEngineIntonation(*m_script, *cell);
        m_editor->SetSyllableIntonation(m_script, cell->token, cell->syllable, offset);
    }
}

// Cells are searched from left to right. The longest bars leave a gap of 2.4 between them while a
// grip reaches 6 outwards, so between two such bars the left one wins.
std::optional<TokenEditPanel::DurationHandle> TokenEditPanel::hitTestDurationEdge(Vector2 point) const
{
    for (const TokenLayout& token : m_row.GetTokens()) {
        for (const SyllableLayout& syllable : token.syllables) {
            const RectF bar = TokenRow::GetDurationBar(syllable.cell, GetSyllableDuration(*m_script, syllable));
            // The grab offset keeps the end from jumping to the pointer: a right end at 100 that
            // is pressed at 102 gives 2, which dragDurationEdge() takes off again.
            if (const auto edge = TokenRow::HitTestDurationBar(bar, point))
                return DurationHandle{syllable, *edge, point.x - (edge == TokenRow::Edge::Left ? bar.x : bar.Right())};
        }
    }
    return std::nullopt;
}

void TokenEditPanel::dragDurationEdge(const DurationHandle& handle, Vector2 point)
{
    const SyllableLayout& cell = handle.syllable;
    const float ratio = TokenRow::EdgeToDuration(cell.cell, handle.edge, point.x - handle.grabOffset);
    m_editor->SetSyllableDuration(m_script, cell.token, cell.syllable, ratio);
}

void TokenEditPanel::showResizeCursor(bool isResizing)
{
    SetCursor(MouseCursor::GetSystemCursor(isResizing ? MouseCursor::Kind::SizeWE : MouseCursor::Kind::Arrow));
}

// The reading box

void TokenEditPanel::setUpPronEditBox()
{
    m_pronEditBox->SetPadding({m_pronEditBox->GetPadding().x, PronEditVerticalPadding});
    m_pronEditBox->SetVisible(false);
    m_pronEditBox->LostFocus += [this] { commitPronEdit(); };
    m_pronEditBox->EnterPressed += [this] { commitPronEdit(); };
}

void TokenEditPanel::beginPronEdit(const TokenLayout& token)
{
    // The row is laid out from PredictedTokenList, so its word need not have an entry in
    // EditTokenList; such a press only selects the word.
    if (!m_script->EditTokenList.IsValidIndex(token.index))
        return;
    m_retypedToken = token.index;
    m_keepsTarget = true;
    m_pronEditBox->SetBounds(token.readingRect);
    m_pronEditBox->SetText(m_script->EditTokenList[token.index].GetReading());
    m_pronEditBox->SetVisible(true);
    m_pronEditBox->Focus();
    m_pronEditBox->SelectAll();
}

void TokenEditPanel::commitPronEdit()
{
    // Taken first, because the box comes here again when it loses the focus below.
    const int token = std::exchange(m_retypedToken, TokenRow::NoToken);
    if (token == TokenRow::NoToken)
        return;
    // releaseTarget() may change m_script, but the reading belongs to the block that it was typed
    // for.
    const ScriptPtr script = m_script;
    m_pronEditBox->SetVisible(false);
    // After Enter the box still has the focus, which goes back to the panel. If the user clicked
    // elsewhere, the focus is left there.
    if (m_pronEditBox->IsFocused())
        Focus();
    releaseTarget();

    bool isKana = false;
    const String reading = KanteloModel::ToKatakanaReading(m_pronEditBox->GetText(), isKana);
    if (!isKana) {
        Application::ShowMessageBox(
            GetOwnerFrame(), "単語の読みはかなで入力してください", "読み上げの編集", MessageBoxIcon::Warning);
        return;
    }
    m_editor->BeginEditGroup();
    m_editor->SetTokenPron(script, token, reading);
}

// The reset actions

void TokenEditPanel::addResetActions()
{
    addResetActions("ResetPron", "読み",
        [this](const ScriptPtr& script, const TokenLayout& token) { m_editor->ResetTokenPron(script, token.index); });
    addResetActions("ResetIntonation", "イントネーション", [this](const ScriptPtr& script, const TokenLayout& token) {
        // An offset of 0 leaves the engine's own intonation.
        for (const SyllableLayout& cell : token.syllables)
            m_editor->SetSyllableIntonation(script, cell.token, cell.syllable, 0);
    });
    addResetActions("ResetDuration", "長さ", [this](const ScriptPtr& script, const TokenLayout& token) {
        // Durations are factors, so 1 and not 0 takes the change back.
        for (const SyllableLayout& cell : token.syllables)
            m_editor->SetSyllableDuration(script, cell.token, cell.syllable, 1);
    });
}

void TokenEditPanel::addResetActions(StringRef command, StringRef subject, const TokenReset& reset)
{
    const auto add = [this](StringRef name, StringRef label, ActionEvent::Action action, ActionEvent::Predicate can) {
        GetShortcutActions().Add(MakePtr<ActionEventWithShortcutKey>(
            name, label, std::move(action), std::move(can), GUIManager::GetInstance().GetShortcutKeys(name)));
    };
    // at() needs a valid index: the predicate excludes NoToken, and RebuildTokenLayout() drops an
    // index that no longer fits.
    add(
        command, subject + "をリセット", [this, reset] { resetTokens({m_row.GetTokens().at(m_selectedToken)}, reset); },
        [this] { return m_selectedToken != TokenRow::NoToken; });
    add(command + "All", "プロック全体の" + subject + "をリセット",
        [this, reset] { resetTokens(m_row.GetTokens(), reset); }, {});
}

void TokenEditPanel::resetTokens(List<TokenLayout> tokens, const TokenReset& reset)
{
    // Both are copies: the first edit stops a preview, and the panel may then turn to another block.
    const ScriptPtr script = m_script;
    if (!script)
        return;
    const TokenEditScope scope(m_editor, script);
    for (const TokenLayout& token : tokens)
        reset(script, token);
}

}
