// Which block the token panel shows, and how.

#include "QuillonLib/Views/Panels/TokenEditPanel.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Base/TimeText.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Speech/KanteloProblem.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Panels/PanelParts.h"
#include "ZorlinGUI/Docking/DockContainerLeaf.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr Margin ScrollMargin{.right = 20, .left = 20};

constexpr StringRef ClickLineMessage = "[クリック] と書かれた行は、スライドのクリック操作を表します。\r\n"
                                       "スライドのアニメーションのタイミング制御に必要です。";
constexpr StringRef WaitLineMessage = "[1.0秒] など、テキストで指定された秒数を待ちます。\r\n"
                                      "また、空行の場合は、{}待ちます。\r\n"
                                      "空行の待ち時間は、全体設定パネルから変更できます。";

}

TokenEditPanel::TokenEditPanel(std::shared_ptr<ProjectEditor> editor)
    : EditorPanelBase(std::move(editor))
{
    SetName(PanelId);
    setUpPronEditBox();
    addPointerHandlers();
    listenToEditor();
    addResetActions();
    // Events tell only of changes, so the first block is fetched here, once the listeners are set.
    UpdateTargetScript();
}

TokenEditPanel::~TokenEditPanel()
{
    // The editor announces the end of the edit, which this panel still hears.
    m_gesture.reset();
}

void TokenEditPanel::listenToEditor()
{
    listen(m_editor->CurrentScriptChanged, [this] { UpdateTargetScript(); });
    listen(m_editor->ScriptTtsTokensChanged, [this](const ScriptPtr& script) {
        if (script == m_script)
            RebuildTokenLayout();
    });
    listen(m_editor->PreviewStateChanged, [this] {
        UpdateTargetScript();
        Redraw();
    });
    // The block is chosen first, because the scrolling looks for its word in that block's row.
    // With the preview stopped, a new position scrolls only if it brings another block.
    listen(m_editor->PreviewPositionChanged, [this] {
        UpdateTargetScript();
        if (m_editor->IsPreviewPlaying())
            ScrollToCurrentToken();
        Redraw();
    });
    listen(m_editor->ScriptCaretMoved, [this] {
        ScrollToCurrentToken();
        Redraw();
    });
    listen(m_editor->SyllableAccentChanged, [this] { redrawInMode(QlnTokenEditMode::Accent); });
    listen(m_editor->SyllableIntonationChanged, [this] { redrawInMode(QlnTokenEditMode::Intonation); });
    listen(m_editor->SyllableDurationChanged, [this] { redrawInMode(QlnTokenEditMode::Duration); });

    const auto redraw = [this] { Redraw(); };
    listen(m_editor->TokenEditModeChanged, redraw);
    listen(m_editor->TokenPronChanged, redraw);
    listen(m_editor->ScriptSelectRangeChanged, redraw);
    listen(m_editor->ProjectBlankWaitTimeChanged, redraw);
}

void TokenEditPanel::redrawInMode(QlnTokenEditMode mode)
{
    if (GetTokenEditMode() == mode)
        Redraw();
}

QlnTokenEditMode TokenEditPanel::GetTokenEditMode() const
{
    const ProjectPtr& project = m_editor->GetProject();
    return project ? project->TokenEdit : QlnTokenEditMode::None;
}

// Without a slide, or while m_keepsTarget is set, the shown block stays. What is missed meanwhile
// is made up by releaseTarget(), which calls this again.
void TokenEditPanel::UpdateTargetScript()
{
    const SlidePtr slide = m_editor->CurrentSlide();
    if (!slide || m_keepsTarget)
        return;
    if (!m_editor->IsPreviewPlaying())
        SetTargetScript(GetCaretScript(slide));
    else if (const std::int64_t line = m_editor->GetScriptAtPreviewTime(slide); line >= 0)
        SetTargetScript(slide->Scripts.at(line));
}

void TokenEditPanel::SetTargetScript(ScriptPtr script)
{
    // This can be reached at each preview step, so an unchanged block must not cost a new layout
    // or the selected word.
    if (script == m_script)
        return;
    m_script = std::move(script);
    // The index counted words of the former block. It is cleared before the new layout, which
    // would keep an index that happens to fit.
    m_selectedToken = TokenRow::NoToken;
    RebuildTokenLayout();
    ScrollToCurrentToken();
}

void TokenEditPanel::RebuildTokenLayout()
{
    const bool isSpoken = m_script && m_script->BlockType == QlnScriptBlockType::Speech;
    m_row = isSpoken ? TokenRow(m_script->PredictedTokenList.ToList()) : TokenRow();
    // A new prediction can have fewer words: with word 4 selected and three left, the selection is
    // dropped, while an index that still fits is kept. The reset action relies on this when it
    // indexes the row.
    if (!m_row.GetTokens().IsValidIndex(m_selectedToken))
        m_selectedToken = TokenRow::NoToken;
    // The constructor comes here too, when there need not be a container yet.
    if (GetOwnerContainer())
        NotifyPanelSizeChanged();
    Redraw();
}

void TokenEditPanel::ScrollToCurrentToken()
{
    auto* leaf = dynamic_cast<DockContainerLeaf*>(GetOwnerContainer());
    if (const int token = findCurrentToken(); leaf && token != TokenRow::NoToken)
        leaf->ScrollIntoView(m_row.GetTokens()[token].wordRect, ScrollMargin);
}

// Gives the word spoken now if the preview is in this block, otherwise the word at the caret if
// the caret is in it, otherwise NoToken. The slide holds a line and a column, so the column is
// turned into an offset in the text, by which the row knows its words.
int TokenEditPanel::findCurrentToken() const
{
    const SlidePtr slide = m_script ? m_script->Owner.lock() : nullptr;
    if (!slide)
        return TokenRow::NoToken;
    const int line = slide->Scripts.IndexOf(m_script);
    std::int64_t column = slide->CursorX;
    if (m_editor->IsPreviewPlaying() && m_editor->GetScriptAtPreviewTime(slide) == line) {
        KanteloModel::TokenInfo spokenWord;
        column = m_script->GetCharIndexAtTime(m_editor->GetPreviewTime() - m_script->StartTime, spokenWord);
    } else if (slide->CursorLine != line) {
        return TokenRow::NoToken;
    }
    return m_row.FindWordAtOffset(m_script->GetSegmentStartOffset(column));
}

std::optional<KanteloModel::TokenInfo::Range> TokenEditPanel::findSelectedText() const
{
    const SlidePtr slide = m_script ? m_script->Owner.lock() : nullptr;
    if (!slide || !slide->HasSelection())
        return std::nullopt;
    const int line = slide->Scripts.IndexOf(m_script);
    const Vector2I start = slide->SelectStart;
    const Vector2I end = slide->SelectEnd;
    if (line < start.y || line > end.y)
        return std::nullopt;
    return KanteloModel::TokenInfo::Range{
        static_cast<int>(line == start.y ? m_script->GetSegmentStartOffset(start.x) : 0),
        static_cast<int>(line == end.y ? m_script->GetSegmentStartOffset(end.x) : std::ssize(m_script->Text)),
    };
}

Color TokenEditPanel::getNarratorColor() const
{
    const auto& controller = QuillonApplication::GetInstance().SpeechController;
    const auto narrator = m_script && controller ? controller->FindNarrator(m_script->NarratorName) : std::nullopt;
    return narrator ? narrator->Color : CurrentStyle().Base.MainColor.Normal;
}

void TokenEditPanel::UpdateSkinElements()
{
    EditorPanelBase::UpdateSkinElements();
    // The mode, colour, current word and selected text are worked out anew each time, so no member
    // holds a copy that could go stale.
    m_rowFigure.Update(m_row, m_script.get(),
        {
            .mode = GetTokenEditMode(),
            .narratorColor = getNarratorColor(),
            .currentToken = findCurrentToken(),
            .selectedToken = m_selectedToken,
            .hoveredReading = m_hoveredReading,
            .labeledToken = m_labeledToken,
            .selectedText = findSelectedText(),
        });
    updateBlockMessage();
}

void TokenEditPanel::updateBlockMessage()
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    // Stays empty, which hides the message, if no case below fills it: without a block, for a
    // speech block without a controller, or for a waiting block without a project.
    String text;
    Color color = style.Base.ForeColor.Normal;
    if (m_script && m_script->BlockType == QlnScriptBlockType::Click) {
        text = ClickLineMessage;
    } else if (m_script && m_script->BlockType == QlnScriptBlockType::Speech) {
        if (const auto& controller = QuillonApplication::GetInstance().SpeechController)
            text = DescribeKanteloProblem(controller->GetState());
        color = style.EmphasisColor;
    } else if (m_script && m_editor->GetProject()) {
        text = String::Format(WaitLineMessage, FormatSeconds(m_editor->GetProject()->BlankWaitTime));
    }
    m_message->SetVisible(!text.IsEmpty());
    m_message->SetPosition({style.PanelPadding, style.PanelPadding});
    SetCaption(*m_message, CurrentSkin().GetNormalFont(), text, color);
}

}
