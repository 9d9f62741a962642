// The script editor's set-up, and how it follows the project.

#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/SpeechLimits.h"
#include "QuillonLib/Model/QlnScript.h"
#include "QuillonLib/Model/QlnScriptSE.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/ScriptEditor/EditorFontSizePanel.h"
#include "QuillonLib/Views/ScriptEditor/ScriptEditorFigure.h"
#include "QuillonLib/Views/ScriptEditor/ScriptEdits.h"
#include "ZorlinCore/Fonts/FontManager.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/ScrollBar.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

// Keeps the shown lines in step with the project. The constructor builds the scroll bar and remove
// button, lays out the text, and then subscribes to input and project events. Input leaves through
// edit() as a change to the project, and the change comes back as an event that updates m_lines
// and lays them out again. Nothing here edits m_lines directly in answer to a key, so undo and
// changes made elsewhere take the same path. Handlers that are given a slide or a script first
// check that it belongs to m_slide.
constexpr float SmallFontRatio = 0.8f;

}

// The order matters. applyFontSetting() runs the first layout, which reads the scroll bar's width
// and places the remove button, so both children and the size must be in place before it.
SlideScriptEditor::SlideScriptEditor(std::shared_ptr<ProjectEditor> editor)
    : m_editor(std::move(editor))
{
    if (!m_editor)
        ZORLIN_THROW(InvalidArgumentException("editor is null"));
    const auto& style = *GetQuillonGUIStyle();

    m_vScroll = AddNewChild<ScrollBar>("vScroll");
    // Scrolling moves the text origin but wraps no line differently, so the child widgets are
    // placed again without a new layout.
    m_vScroll->ValueChanged += [this] { updateLineWidgets(); };

    m_removeButton = AddNewChild<Button>("removeButton", Button::Style::TransparentIcon);
    m_removeButton->SetIcon(ImageResources::GetInstance().CloseIcon);
    m_removeButton->SetSize({style.ScriptEditorMetrics.ButtonSize, style.ScriptEditorMetrics.ButtonSize});
    m_removeButton->toolTipText = "削除";
    m_removeButton->Click += [this](const MouseEventArg&) { edit(&ScriptEdits::RemoveActiveLines); };

    SetSize(style.TextBox.DefaultSize);
    applyFontSetting();
    m_figure = std::make_unique<Figure>(*this);

    // A new width changes where the lines wrap, so resizing needs the full layout and not only
    // updateLineWidgets().
    SizeChanged += [this] { updateLineLayout(); };
    addKeyboardHandlers();
    addMouseHandlers();
    addDropHandlers();
    listenToText();
    listenToAppearance();
}

// Defined here because the header only declares Figure, and the unique_ptr needs the complete type
// to destroy it.
SlideScriptEditor::~SlideScriptEditor() = default;

void SlideScriptEditor::listenToText()
{
    m_connections.Add(m_editor->DoneScriptTextInsert, [this](const ScriptPtr& script, std::uint64_t, const String&) {
        refreshLine(script, "DoneScriptTextInsert", "insertTextToLineList");
    });
    m_connections.Add(m_editor->DoneScriptTextRemoved, [this](const ScriptPtr& script, std::uint64_t, std::int64_t) {
        refreshLine(script, "DoneScriptTextRemoved", "removeTextFromLineList");
    });
    m_connections.Add(m_editor->DoneScriptLineInsert, [this](const SlidePtr& slide, std::int64_t index) {
        if (slide != m_slide)
            return;
        // The event comes after the insertion, so the index already names the new script in the
        // slide. The line list must take it at the same index, because refreshLine() expects both
        // lists to have equal counts.
        m_lines.InsertLine(static_cast<int>(index), slide->Scripts.at(index));
        analyze(slide->Scripts[index]);
        updateLineLayout();
    });
    m_connections.Add(m_editor->DoneScriptLineRemoved, [this](const SlidePtr& slide, std::int64_t index) {
        if (slide != m_slide)
            return;
        m_lines.RemoveLine(static_cast<int>(index));
        updateLineLayout();
    });

    m_connections.Add(m_editor->ScriptCaretMoved, [this](const SlidePtr& slide, Position) {
        if (slide != m_slide)
            return;
        // Text still being composed is laid out at the caret, so it has to move along with it.
        // Without a composition, a caret move leaves the layout as it is.
        if (!m_lines.GetComposition().IsEmpty())
            updateLineLayout();
        placeRemoveButton();
        scrollToCaret();
        showCaret();
    });
    m_connections.Add(m_editor->ScriptSelectRangeChanged, [this](const SlidePtr& slide) {
        if (slide != m_slide)
            return;
        // The selection decides which lines are active, and the button sits at the first of them.
        // Unlike a caret move, this does not scroll.
        placeRemoveButton();
        showCaret();
    });
}

void SlideScriptEditor::listenToAppearance()
{
    m_connections.Add(m_editor->ScriptNarratorChanged, [this](const SlidePtr& slide, std::int64_t index) {
        if (slide != m_slide)
            return;
        // The index has to exist in both lists, as an event may arrive while they differ. In that
        // case the widgets stay as they were.
        if (m_lines.HasLine(index) && index < slide->Scripts.Count())
            updateLineWidgets();
        else
            ZORLIN_WARNING("out of range of lineList or slide->Scripts");
    });
    m_connections.Add(m_editor->MuteChanged, [this](const ScriptPtr& script) {
        if (isOnTargetSlide(script))
            updateLineWidgets();
    });

    // These events change what is painted but not where lines lie, so a redraw is enough. They are
    // not filtered by slide; one for another slide costs just a repaint.
    const auto redraw = [this] { Redraw(); };
    m_connections.Add(m_editor->SeChanged, redraw);
    m_connections.Add(m_editor->SeWaitTypeChanged, redraw);
    m_connections.Add(m_editor->AudioPathChanged, redraw);
    m_connections.Add(m_editor->TextSearchResultUpdated, redraw);
    m_connections.Add(m_editor->ProjectBlankWaitTimeChanged, redraw);
    m_connections.Add(m_editor->CurrentSlideBlocksChanged, redraw);
    // A synchronisation changes blocks without announcing each.
    m_connections.Add(m_editor->PptSlidesReloaded, [this] { syncLinesToTargetSlide(); });

    m_connections.Add(m_editor->PreviewPositionChanged, [this](const SlidePtr& slide) {
        if (slide == m_slide && m_editor->IsPreviewPlaying())
            followPreview();
    });
    m_connections.Add(m_editor->PreviewStateChanged, [this] {
        // While the preview plays, the view follows the spoken word. Once it stops, the view goes
        // back to the caret. The redraw below serves both starting and stopping.
        if (!m_editor->IsPreviewPlaying())
            scrollToCaret();
        Redraw();
    });
}

void SlideScriptEditor::SetTargetSlide(SlidePtr slide)
{
    if (slide == m_slide)
        return;
    // A running drag holds line numbers of the old slide, so it ends before the slide changes.
    cancelGesture();
    m_slide = std::move(slide);
    syncLinesToTargetSlide();
    // Taken after the lines are synchronised, since getCaret() clamps to the lines that m_lines
    // holds at that moment.
    m_anchor = getCaret();
    scrollToCaret();
}

bool SlideScriptEditor::isOnTargetSlide(const ScriptPtr& script) const
{
    // The test of m_slide is needed: with no target slide, a script whose owner is gone would
    // otherwise compare equal, null to null.
    return m_slide && script->Owner.lock() == m_slide;
}

void SlideScriptEditor::syncLinesToTargetSlide()
{
    // Without a slide the list is empty, which clears the lines.
    const QlnScriptList scripts = m_slide ? m_slide->Scripts : QlnScriptList();
    for (const ScriptPtr& script : scripts)
        analyze(script);
    m_lines.SyncTo(scripts);
    updateLineLayout();
}

void SlideScriptEditor::refreshLine(const ScriptPtr& script, StringRef eventName, StringRef action)
{
    if (!isOnTargetSlide(script))
        return;
    // The two names passed in serve only the log. A script that is not found, or a differing line
    // count, leaves the lines unchanged.
    const int index = m_lines.FindLineIndex(script);
    if (index == NoLine) {
        ZORLIN_WARNING(String::Format("Script is not found: {}", eventName));
    } else if (m_lines.Count() != m_slide->Scripts.Count()) {
        ZORLIN_WARNING(String::Format("failed to {}: line counts are not machted", action));
    } else {
        m_lines.RefreshLine(index);
        analyze(script);
        updateLineLayout();
    }
}

/// Renews what a block derives from its text: its kind, its wait and its search hits.
void SlideScriptEditor::analyze(const ScriptPtr& script)
{
    script->UpdateTextBlocks();
    m_editor->UpdateScriptHighlights(script);
}

void SlideScriptEditor::InsertWaitText(double seconds)
{
    // NaN fails this comparison too, so it inserts nothing.
    if (seconds > 0)
        edit([seconds](ScriptEdits& edits) { edits.InsertWaitText(seconds); });
}

void SlideScriptEditor::SetEditorFont(const Ptr<const Font>& font)
{
    if (font == m_lines.GetFont())
        return;
    m_lines.SetFont(font);
    // The small font follows the main one: 15 points give 0.8 * 15 = 12 points.
    m_smallFont = FontManager::CreateDefaultFont(FontSize(SmallFontRatio * font->GetFontSize().pt));
    updateLineLayout();
}

void SlideScriptEditor::applyFontSetting()
{
    const float setting = QuillonApplication::GetInstance().GetPreferences().GetEditorFontSize();
    const float points = std::clamp(setting, EditorFontSizePanel::MinimumSize, EditorFontSizePanel::MaximumSize);
    SetEditorFont(FontManager::CreateDefaultFont(FontSize(points)));
}

void SlideScriptEditor::ShowFontSizePanel(Widget* anchor, Vector2 position)
{
    const auto panel = MakePtr<EditorFontSizePanel>();
    // The handler reads the size from the preferences and not from the panel, so a new size must
    // be stored there before Changed fires.
    panel->Changed += [self = Ptr(this)] { self->applyFontSetting(); };
    panel->ShowPopup(anchor, position, [](const Ptr<Widget>&, int) {});
}

String SlideScriptEditor::GetWarningText() const
{
    using enum SlideWarning::Kind;
    List<String> messages;
    for (const SlideWarning& warning : m_editor->CurrentSlideBlocks()) {
        if (warning.Slide != m_slide)
            continue;
        switch (warning.WarningKind) {
        case TooManyClicks:
            messages.Add("クリック数が多すぎます。[クリック] を削除してください。");
            break;
        case TooFewClicks:
            messages.Add("クリック数が足りません。[クリック] を追加してください。");
            break;
        case TooLongText:
        case TooLongVoice:
            // Line numbers are shown from 1, so a script at index 2 is reported as 3行目.
            messages.Add(String::Format("{}行目: {}", m_slide->Scripts.IndexOf(warning.Script) + 1,
                DescribeSpeechLimit(
                    warning.WarningKind == TooLongText ? SpeechLimit::TooLongText : SpeechLimit::TooLongVoice)));
            break;
        }
    }
    return String::Join(messages, "\n");
}

SlideScriptEditor::SpokenWord SlideScriptEditor::getSpokenWord() const
{
    if (!m_slide || !m_editor->IsPreviewPlaying())
        return {};
    const int line = static_cast<int>(m_editor->GetScriptAtPreviewTime(m_slide));
    if (!m_lines.HasLine(line))
        return {};

    const QlnScript& script = *m_lines.GetLine(line).GetScript();
    KanteloModel::TokenInfo token;
    // The script wants a time relative to its own start: at preview time 12 with StartTime 10, it
    // is asked for 2. The call also fills in the token, whose length the next line needs.
    const int column = script.GetCharIndexAtTime(m_editor->GetPreviewTime() - script.StartTime, token);
    // The end is one past the last column. A token of 3 graphemes found at column 4 gives 4 and 7.
    // Graphemes are counted, not bytes, so a character of several bytes takes one column.
    return {line, column, column + token.Text.SplitGraphemes().Count()};
}

Property::Value SlideScriptEditor::Inspect() const
{
    using Property::Value;
    auto properties = Widget::Inspect();
    auto& texts = properties["Lines"] = Value::CreateArray();
    auto& rects = properties["LineRects"] = Value::CreateArray();
    // Whether the speech program has given each line its readings and timings.
    auto& predicted = properties["Predicted"] = Value::CreateArray();
    // The three arrays run in parallel, one entry for each line. A line without a script counts as
    // not predicted.
    for (int line = 0; line < m_lines.Count(); ++line) {
        texts.Append(m_lines.GetLine(line).GetText());
        rects.Append(GetLineRect(line));
        const auto& script = m_lines.GetLine(line).GetScript();
        predicted.Append(script && script->PredictState == QlnPredictState::Predicted);
    }
    properties["Caret"] = Value::CreateArray({getCaret().x, getCaret().y});
    return properties;
}

void SlideScriptEditor::UpdateSkinElements()
{
    // The figure is made late in the constructor, so a call before then finds none.
    if (m_figure)
        m_figure->Update();
}

}
