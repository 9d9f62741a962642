/*
 * Hosts the script editor for the current slide, with a tool bar on top, a find bar at the upper
 * right and a row of token panels at the bottom. The constructor builds the children first, then
 * subscribes to editor and preference events, and finally applies the present state by hand.
 * UpdateEditorLayout places the children, while UpdateSkinElements draws the line between editor
 * and token row; both ask isEditingTokens, so they agree on whether that row is open. Button
 * clicks go to named actions, the command manager or the script editor. Resetting a slide rebuilds
 * its blocks through the project editor.
 */
#include "QuillonLib/Views/Panels/ScriptPanel.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Common/NamedAction.h"
#include "QuillonLib/Views/Panels/TextSearchPanel.h"
#include "QuillonLib/Views/Panels/TokenEditPanel.h"
#include "QuillonLib/Views/Panels/TokenModePanel.h"
#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float SeparatorWidth = 2;
// Horizontal offset passed along with the text size button when the font size panel is shown. It
// is negative, so it points to the left.
constexpr float FontSizePanelLeft = -60;

Preferences& GetPreferences()
{
    return QuillonApplication::GetInstance().GetPreferences();
}

// Gives the selected text of the block where the selection starts, cut off at the end of that
// block. The selection counts segments, so both ends are first turned into text offsets. With
// offsets 3 and 8 in one block the result is the 5 units from 3 on; if the selection ends in
// another block, it is everything from 3 on. Without a slide or a selection it is empty.
String GetFirstSelectedLine(const SlidePtr& slide)
{
    // After an undo the selection may lie beyond the last block.
    if (!slide || !slide->HasSelection() || !slide->Scripts.IsValidIndex(slide->SelectStart.y))
        return {};
    const QlnScript& script = *slide->Scripts[slide->SelectStart.y];
    const std::int64_t start = script.GetSegmentStartOffset(slide->SelectStart.x);
    if (slide->SelectEnd.y != slide->SelectStart.y)
        return script.Text.substr(start);
    return script.Text.substr(start, script.GetSegmentStartOffset(slide->SelectEnd.x) - start);
}

/// Replaces the slide's blocks by those that an import gives it, in one undo step.
void RestoreInitialScripts(const std::shared_ptr<ProjectEditor>& editor, const SlidePtr& slide)
{
    // The slide does not keep its project alive. Once the project is gone there are no import
    // settings to build from, and the slide stays as it is.
    const ProjectPtr project = slide->Owner.lock();
    if (!project)
        return;
    // The new blocks are built and measured before the first removal, so an exception up to this
    // point leaves the slide's blocks untouched.
    const QlnScriptList blocks = slide->CreateScriptBlocks(*project->ImportSetting);
    std::int64_t bytes = 0;
    for (const ScriptPtr& block : blocks)
        bytes += std::ssize(block->Text);
    // The room needed is the difference between new and present text, because the present text
    // goes away. For 300 new bytes in place of 500 it is -200, which is why both sides are signed.
    ProjectEditor::RequireScriptRoom(*slide, bytes - static_cast<std::int64_t>(GetScriptBytes(*slide)));

    editor->BeginEditGroup();
    const ProjectEditor::EditScope scope(editor);
    for (int remaining = slide->Scripts.Count(); remaining > 0; --remaining)
        editor->RemoveScriptLine(slide, 0, {});
    // Going upwards puts each block right behind those already inserted, so the index in the list
    // is also the line number on the slide.
    for (int line = 0; line < blocks.Count(); ++line) {
        blocks[line]->Owner.reset();
        // An empty line would otherwise keep the settings of the line above it.
        editor->InsertScriptLine(slide, line, blocks[line]->CreateSubScript(0, 0), {});
        editor->InsertScripts(slide, {0, line}, blocks[line], {});
    }
}

}

// The order matters: UpdateEditorLayout uses the top bar and the token panels without a null
// check, so SizeChanged is connected after they exist.
ScriptPanel::ScriptPanel(std::shared_ptr<ProjectEditor> editor)
    : EditorPanelBase(std::move(editor))
    , m_scriptEditor(AddNewChild<SlideScriptEditor>("scriptEditor", m_editor))
    , m_textSearchPanel(AddNewChild<TextSearchPanel>("textSearchPanel", m_editor))
{
    m_textSearchPanel->SetVisible(false);
    addTopBar();
    addTokenPanels();
    SizeChanged += [this] { UpdateEditorLayout(); };
    listenToEditor();

    // The events report later changes only, so the slide, the buttons and the layout are set once
    // here.
    m_scriptEditor->SetTargetSlide(m_editor->CurrentSlide());
    updatePlaybackButtons();
    updateUndoRedoButtons();
    UpdateEditorLayout();
}

void ScriptPanel::addTopBar()
{
    const auto bar = AddNewChild<ColoredPanel>("topBarPanel");
    bar->fillBrush = GetQuillonGUIStyle()->Menu.BarBackColor;
    bar->strokeStyle = {};
    // layoutTopBar needs all nine buttons, so the bar must not be resized before they are made.
    // The constructor gives it its bounds as the last step.
    bar->SizeChanged += [this] { layoutTopBar(); };
    m_topBar = bar;

    const auto add = [&](StringRef name, const Ptr<DrawableBitmap>& icon, StringRef toolTip, auto action) {
        ButtonPtr button = AddIconButton(*bar, name, icon, toolTip);
        // The handler outlives this function and therefore holds its own copy of the action.
        button->Click += [action](const MouseEventArg&) { action(); };
        return button;
    };
    const ImageResources& images = ImageResources::GetInstance();
    m_resetButton = add("resetScripts", images.ResetScriptIcon, "セリフのリセット", [this] { resetScripts(); });
    m_insertWaitButton
        = add("insertWaitSentence", images.InsertWaitIcon, "待ちテキストを挿入", [this] { insertWait(); });
    m_textSizeButton = add("textSizeButton", images.ZoomIcon, "フォントサイズを変更", [this] { showFontSizePanel(); });
    m_undoButton = add("undoButton", images.UndoIcon, "元に戻す", [this] { m_editor->GetCommandManager().Undo(); });
    m_redoButton = add("redoButton", images.RedoIcon, "やり直し", [this] { m_editor->GetCommandManager().Redo(); });

    // The looks of these four follow the preview.
    m_playPauseButton = add("playPauseButton", {}, {}, [this] { togglePlayPause(); });
    m_blockHeadButton = add("blockHeadButton", {}, {}, [this] { stopOrLineHead(); });
    m_playSlideButton = add("playSlideButton", {}, {}, [this] { playSlideFromStart(); });
    m_collapseButton = add("collapseButton", {}, {}, [this] { RunNamedAction(*this, "PreviewPanelCollapseExpand"); });
    m_collapseButton->SetStyle(Button::Style::TransparentIcon);
}

// The token mode panel stays visible in either mode; the container with the edit panel is shown
// and hidden by UpdateEditorLayout.
void ScriptPanel::addTokenPanels()
{
    m_tokenEditContainer
        = AddNewChild<DockContainerSinglePanel>("tokenEditContainer", MakePtr<TokenEditPanel>(m_editor));
    m_tokenModePanel = AddNewChild<TokenModePanel>("tokenModePanel", m_editor);
}

void ScriptPanel::listenToEditor()
{
    listen(m_editor->CurrentSlideChanged, [this] { m_scriptEditor->SetTargetSlide(m_editor->CurrentSlide()); });
    listen(m_editor->TokenEditModeChanged, [this] { UpdateEditorLayout(); });
    listen(m_editor->CommandExecuted, [this] { updateUndoRedoButtons(); });

    // One handler serves all four events, as it sets the playback icons and the collapse icon
    // together from the current state.
    const auto updatePlayback = [this] { updatePlaybackButtons(); };
    listen(m_editor->CurrentScriptChanged, updatePlayback);
    listen(m_editor->PreviewStateChanged, updatePlayback);
    listen(GetPreferences().SettingsChanged, updatePlayback);
    listen(GetPreferences().PreviewCollapsedChanged, updatePlayback);
}

// The layout

bool ScriptPanel::isEditingTokens() const
{
    const ProjectPtr& project = m_editor->GetProject();
    return project && project->TokenEdit != QlnTokenEditMode::None;
}

// Places the children from the outside in, and must run again whenever the size or the token mode
// changes. With a height of 600, a token row of 60 and a header of 30, the script editor starts at
// 30. It is 508 high while tokens are edited (600 - 60 - 2 - 30) and 570 high otherwise.
void ScriptPanel::UpdateEditorLayout()
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    const float barSize = style.PanelHeaderSize;
    const float tokenTop = GetHeight() - TokenRow::Height;
    m_tokenModePanel->SetBounds({0, tokenTop, barSize, TokenRow::Height});
    // A panel narrower than the header size would give a negative width, hence the lower limit of
    // 0.
    m_tokenEditContainer->SetBounds({barSize, tokenTop, std::max(0.0f, GetWidth() - barSize), TokenRow::Height});
    m_tokenEditContainer->SetVisible(isEditingTokens());

    // Without token editing the editor takes the full height and shares the lower left corner with
    // the token mode panel.
    const float editorBottom = isEditingTokens() ? tokenTop - SeparatorWidth : GetHeight();
    m_topBar->SetBounds({0, 0, GetWidth(), barSize});
    m_scriptEditor->SetBounds({0, barSize, GetWidth(), std::max(0.0f, editorBottom - barSize)});
    // The find bar ends one scroll bar width before the right edge, which leaves the strip of the
    // editor's scroll bar free.
    m_textSearchPanel->SetPosition({GetWidth() - style.Base.ScrollWidth - m_textSearchPanel->GetWidth(), barSize});
    Redraw();
}

// Places one group from the left and one from the right. With buttons of 24, spacing 4, padding 6
// and a bar of 400, the pitch is 28. The slide button is at 6, the next group starts at 38 after
// an extra gap of 4, and the right group starts at 314.
void ScriptPanel::layoutTopBar()
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    const float size = style.IconButton.DefaultSize.width;
    const float pitch = size + style.PanelSpacing;
    const auto placeRow = [&](float left, std::initializer_list<ButtonPtr> buttons) {
        for (const ButtonPtr& button : buttons) {
            button->SetPosition({left, style.PanelPadding});
            left += pitch;
        }
    };
    placeRow(style.PanelPadding, {m_playSlideButton});
    placeRow(style.PanelPadding + pitch + style.PanelSpacing,
        {m_blockHeadButton, m_playPauseButton, m_insertWaitButton, m_undoButton, m_redoButton});
    // Three buttons take two pitches and one button size, so the last one ends exactly one padding
    // before the right edge: 314 + 56 + 24 = 394 of 400.
    placeRow(m_topBar->GetWidth() - style.PanelPadding - size - 2 * pitch,
        {m_resetButton, m_textSizeButton, m_collapseButton});
}

void ScriptPanel::UpdateSkinElements()
{
    EditorPanelBase::UpdateSkinElements();
    // A line is drawn around its middle, so y is the centre of the gap that UpdateEditorLayout
    // leaves above the token row. For a height of 600 and a row of 60 that is 539, covering 538 to
    // 540.
    const float y = GetHeight() - TokenRow::Height - SeparatorWidth / 2;
    SetLine(
        *m_separator, {0, y}, {GetWidth(), y}, SeparatorWidth, GetQuillonGUIStyle()->Dock.SplitterBorderColor.Normal);
    m_separator->SetVisible(isEditingTokens());
}

// The tool bar

void ScriptPanel::updatePlaybackButtons()
{
    const ImageResources& images = ImageResources::GetInstance();
    // The icons announce what a click will do. The click handlers test the same playing state, so
    // a change to one side needs the same change on the other.
    if (m_editor->IsPreviewPlaying()) {
        SetIconAndToolTip(*m_playPauseButton, images.PauseIcon, "一時停止");
        SetIconAndToolTip(*m_playSlideButton, images.PauseIcon, "一時停止");
        SetIconAndToolTip(*m_blockHeadButton, images.StopIcon, "停止");
    } else {
        SetIconAndToolTip(*m_playPauseButton, images.PlayIcon, "再生");
        SetIconAndToolTip(*m_playSlideButton, images.PlaySlideIcon, "スライドの最初から再生");
        SetIconAndToolTip(*m_blockHeadButton, images.BackwardIcon, "行の先頭へ移動");
    }
    if (GetPreferences().GetIsPreviewCollapsed())
        SetIconAndToolTip(*m_collapseButton, images.ExpandFrameIcon, "プレビューを表示");
    else
        SetIconAndToolTip(*m_collapseButton, images.CollapseFrameIcon, "プレビューを隠す");
}

void ScriptPanel::updateUndoRedoButtons()
{
    m_undoButton->SetEnable(m_editor->GetCommandManager().CanUndo());
    m_redoButton->SetEnable(m_editor->GetCommandManager().CanRedo());
}

void ScriptPanel::togglePlayPause()
{
    RunNamedAction(*this, m_editor->IsPreviewPlaying() ? "Pause" : "Play");
}

// Pauses while the preview is playing, as the icon then shows. Otherwise it starts the slide, or
// does nothing if there is no current slide.
void ScriptPanel::playSlideFromStart()
{
    if (m_editor->IsPreviewPlaying())
        RunNamedAction(*this, "Pause");
    else if (m_editor->CurrentSlide())
        RunNamedAction(*this, "PlaySlide");
}

void ScriptPanel::stopOrLineHead()
{
    if (m_editor->IsPreviewPlaying()) {
        RunNamedAction(*this, "Stop");
    } else if (const SlidePtr slide = m_editor->CurrentSlide()) {
        // Clears the selection and moves the caret to the start of its own line: from {5, 3} it
        // goes to {0, 3}.
        slide->SetSelectRange({}, {});
        slide->SetCaret({0, slide->GetCaret().y});
    }
    m_scriptEditor->Focus();
}

void ScriptPanel::insertWait()
{
    m_scriptEditor->InsertWaitText(GetPreferences().GetDefaultInsertWaitTime());
    m_scriptEditor->Focus();
}

void ScriptPanel::showFontSizePanel()
{
    m_scriptEditor->ShowFontSizePanel(m_textSizeButton.Get(), {FontSizePanelLeft, m_textSizeButton->GetHeight()});
}

void ScriptPanel::resetScripts()
{
    const auto answer = Application::ShowMessageBox(GetOwnerFrame(),
        "このスライドのセリフの編集を廃棄し、プレゼンテーションファイルを読み込んだ際の状態にリセットします。"
        "この操作は元に戻せます。リセットしてよろしいですか？",
        "セリフのリセット", MessageBoxIcon::Question, MessageBoxButtons::YesNo);
    // The slide is read after the dialog has closed, so the reset applies to the one that is
    // current at that moment.
    const SlidePtr slide = m_editor->CurrentSlide();
    if (answer != MessageBoxResult::Yes || !slide)
        return;
    // The handler for too long a text comes before the general one, which would otherwise take it
    // as well. It shows the plain message and skips the log.
    try {
        RestoreInitialScripts(m_editor, slide);
    } catch (const ScriptTooLongException& error) {
        ShowErrorMessageBox(GetOwnerFrame(), error.what());
    } catch (const std::exception& error) {
        ZORLIN_LOG_EXCEPTION(error);
        ShowErrorMessageBox(GetOwnerFrame(), FormatException(error));
    }
    // Runs after a failure too. The old selection may point at blocks that have been replaced.
    slide->SetSelectRange({}, {});
    m_scriptEditor->Focus();
}

// The find bar

void ScriptPanel::OpenTextFind()
{
    openFindBar(/* replaceMode */ false, {});
}

void ScriptPanel::OpenTextSearch()
{
    openFindBar(/* replaceMode */ true, GetFirstSelectedLine(m_editor->CurrentSlide()));
}

void ScriptPanel::openFindBar(bool replaceMode, StringRef text)
{
    m_textSearchPanel->SetVisible(true);
    m_textSearchPanel->Open(replaceMode, text);
    // The find bar's position depends on its width, so the layout is done again once the bar has
    // been opened in its mode.
    UpdateEditorLayout();
}

}
