/*
 * Edits the search condition held by the ProjectEditor and starts searches and replacements there.
 * A change of the text, the case button or the range goes to the editor at once through
 * ApplySearchCondition, and LoadSearchCondition brings the editor's condition back whenever the
 * panel becomes visible. m_loading keeps a half-loaded condition from being written back. The
 * replace row exists all the time and is only hidden, and UpdateLayout sets the panel's height to
 * match.
 */
#include "QuillonLib/Views/Panels/TextSearchPanel.h"

#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float BarWidth = 300;
// The rows end at 268 to leave room for the close button, which reaches from 272 to 296 and so
// keeps 4 free at the right edge of the bar.
constexpr float RowsRight = 268;
constexpr RectF CloseButtonBounds{272, 4, 24, 24};

void PlaceInRow(Widget& button, float left, const RectF& row)
{
    button.SetPosition({left, row.y + (row.height - button.GetHeight()) / 2});
}

/// The buttons stand at the right end, and the box takes the rest.
void LayOutRow(const RectF& row, float margin, Widget& box, Widget& firstButton, Widget& secondButton)
{
    // Goes from right to left, as each position depends on the one to its right. For a row from 4
    // to 268, a margin of 4 and buttons 24 wide, the buttons stand at 244 and 218, and the box is
    // 210 wide.
    PlaceInRow(secondButton, row.Right() - secondButton.GetWidth(), row);
    PlaceInRow(firstButton, secondButton.GetPosition().x - margin / 2 - firstButton.GetWidth(), row);
    box.SetBounds({row.x, row.y, firstButton.GetPosition().x - margin - row.x, row.height});
}

}

TextSearchPanel::TextSearchPanel(std::shared_ptr<ProjectEditor> editor)
    : m_editor(std::move(editor))
{
    const auto& look = GetQuillonGUIStyle()->Base;
    fillBrush = look.BackColor.Normal;
    strokeBrush = look.BorderColor.Normal;
    strokeStyle.alignment = StrokeAlignment::Inside;
    addControls();
    addHandlers();
    // Needs the controls, and sets their first values from the editor.
    LoadSearchCondition();
    UpdateLayout();
}

void TextSearchPanel::addControls()
{
    const ImageResources& images = ImageResources::GetInstance();
    m_searchBox = AddNewChild<TextBox>("searchBox");
    m_searchBox->SetPlaceholder("検索...");
    m_searchBox->GetClearButton()->SetIcon(images.CloseIcon);
    m_searchBox->SetClearButtonVisible(true);
    m_prevButton = AddIconButton(*this, "prevButton", images.ArrowLeftIcon, "前を検索");
    m_nextButton = AddIconButton(*this, "nextButton", images.ArrowRightIcon, "次を検索");

    m_replaceBox = AddNewChild<TextBox>("replaceBox");
    m_replaceBox->SetPlaceholder("置換...");
    m_replaceNextButton = AddIconButton(*this, "replaceNextButton", images.ReplaceNextIcon, "次を置換");
    m_replaceAllButton = AddIconButton(*this, "replaceAllButton", images.ReplaceAllIcon, "すべて置換");

    m_caseSensButton = AddIconButton(*this, "caseSensButton", images.CaseSensitiveIcon, "大文字と小文字を区別する");
    // In the order of TextSearchRange.
    m_rangeBox = AddNewChild<SelectBox<TextItem>>("rangeBox", SelectBoxStyle::DropDown);
    // The index is cast to and from TextSearchRange, so a new item has to take the place of its
    // enum value.
    m_rangeBox->AddItem(MakePtr<TextItem>("すべてのスライド"));
    m_rangeBox->AddItem(MakePtr<TextItem>("現在のスライド"));
    m_closeButton = AddIconButton(*this, "closeButton", images.CloseIcon, "閉じる", Button::Style::TransparentIcon);
}

void TextSearchPanel::addHandlers()
{
    m_searchBox->TextChanged += [this] { ApplySearchCondition(); };
    m_searchBox->EnterPressed += [this] { m_editor->FindNext(); };
    m_prevButton->Click += [this](const MouseEventArg&) { m_editor->FindPrevious(); };
    m_nextButton->Click += [this](const MouseEventArg&) { m_editor->FindNext(); };
    m_replaceBox->EnterPressed += [this] { ReplaceNext(); };
    m_replaceNextButton->Click += [this](const MouseEventArg&) { ReplaceNext(); };
    m_replaceAllButton->Click += [this](const MouseEventArg&) { ReplaceAll(); };
    m_caseSensButton->Click += [this](const MouseEventArg&) {
        // Flipped before the condition is applied, which reads the button's state.
        m_caseSensButton->SetToggled(!m_caseSensButton->IsToggled());
        ApplySearchCondition();
    };
    m_rangeBox->SelectionChanged += [this] { ApplySearchCondition(); };
    m_closeButton->Click += [this](const MouseEventArg&) { SetVisible(false); };
    // The editor may have got another condition while the panel was hidden.
    VisibleChanged += [this] {
        if (IsVisible())
            LoadSearchCondition();
    };
}

// Sets the mode and the text, but leaves it to the caller to make the panel visible.
void TextSearchPanel::Open(bool replaceMode, StringRef text)
{
    m_isReplaceMode = replaceMode;
    // Comes before the focus is set, because it is what shows the replace box.
    UpdateLayout();
    // An empty text keeps the previous search.
    if (!text.IsEmpty())
        m_searchBox->SetText(text);
    // If a search text is given in replace mode, only the replacement is left to type, so the
    // focus goes there.
    TextBox& box = replaceMode && !text.IsEmpty() ? *m_replaceBox : *m_searchBox;
    box.Focus();
    box.SelectAll();
}

void TextSearchPanel::LoadSearchCondition()
{
    {
        // The controls hold a mixture of two conditions until the last is set.
        const auto loading = m_loading.Raise();
        const TextSearchCondition& condition = m_editor->GetTextSearchCondition();
        m_searchBox->SetText(condition.Text);
        // The button means that case matters and the condition that it is ignored, hence the
        // negation here and in ApplySearchCondition.
        m_caseSensButton->SetToggled(!condition.IgnoreCase);
        m_rangeBox->SetSelectedIndex(static_cast<int>(condition.Range));
    }
    // Stands after the block because ApplySearchCondition does nothing while m_loading is raised.
    // The editor thus gets the full condition once.
    ApplySearchCondition();
}

void TextSearchPanel::ApplySearchCondition()
{
    if (m_loading.IsRaised())
        return;
    // Only the index of CurrentSlide narrows the search. Anything else, also no selection, means
    // all slides.
    const bool isCurrentSlideOnly = m_rangeBox->GetSelectedIndex() == static_cast<int>(TextSearchRange::CurrentSlide);
    m_editor->UpdateTextSearchCondition({
        .Text = m_searchBox->GetText(),
        .Range = isCurrentSlideOnly ? TextSearchRange::CurrentSlide : TextSearchRange::AllSlides,
        .IgnoreCase = !m_caseSensButton->IsToggled(),
    });
}

// Tells of one empty box at a time, the search box first. An empty replacement is refused, so text
// cannot be deleted by replacing it with nothing.
bool TextSearchPanel::checkReplaceTexts() const
{
    if (m_searchBox->GetText().IsEmpty()) {
        warn("検索フィールドに検索文字列を入力してください");
        return false;
    }
    if (m_replaceBox->GetText().IsEmpty()) {
        warn("置換フィールドに置換文字列を入力してください");
        return false;
    }
    return true;
}

void TextSearchPanel::warn(StringRef text) const
{
    Application::ShowMessageBox(GetOwnerFrame(), text, "置換", MessageBoxIcon::Warning);
}

void TextSearchPanel::ReplaceNext()
{
    if (!checkReplaceTexts())
        return;
    m_editor->BeginEditGroup();
    // Lives to the end of the function, so it also covers the warnings below.
    const ProjectEditor::EditScope scope(m_editor);
    try {
        // False means that nothing was replaced. A script that would become too long arrives as an
        // exception instead, and its own text is shown.
        if (!m_editor->ReplaceNext(m_replaceBox->GetText()))
            warn("置換対象の文字列がありません");
    } catch (const ScriptTooLongException& exception) {
        warn(exception.what());
    }
}

void TextSearchPanel::ReplaceAll()
{
    if (!checkReplaceTexts())
        return;
    int count = 0;
    try {
        count = m_editor->ReplaceAll(m_replaceBox->GetText());
    } catch (const ScriptTooLongException& exception) {
        warn(exception.what());
        // Leaves before the message below, which would report a count of 0 as a success.
        return;
    }
    Application::ShowMessageBox(GetOwnerFrame(), String::Format("{}件のテキストを置き換えました。", count),
        "すべて置換", MessageBoxIcon::Information);
}

void TextSearchPanel::UpdateLayout()
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    const float margin = style.PanelPadding / 2;
    // The margin is taken off the width so that the row ends at RowsRight: with a margin of 4 it
    // is 264 wide and reaches from 4 to 268.
    RectF row{margin, margin, RowsRight - margin, style.Base.InputHeight};
    LayOutRow(row, margin, *m_searchBox, *m_prevButton, *m_nextButton);

    m_replaceBox->SetVisible(m_isReplaceMode);
    m_replaceNextButton->SetVisible(m_isReplaceMode);
    m_replaceAllButton->SetVisible(m_isReplaceMode);
    if (m_isReplaceMode) {
        // The row moves down only if the replace row is shown. Otherwise the case and range row
        // takes its place.
        row.y = row.Bottom() + margin;
        LayOutRow(row, margin, *m_replaceBox, *m_replaceNextButton, *m_replaceAllButton);
    }

    row.y = row.Bottom() + margin;
    PlaceInRow(*m_caseSensButton, row.x, row);
    const float rangeLeft = m_caseSensButton->GetBounds().Right() + margin;
    m_rangeBox->SetBounds({rangeLeft, row.y, row.Right() - rangeLeft, row.height});
    m_closeButton->SetBounds(CloseButtonBounds);
    // The height follows from the last row: with a margin of 4 and rows 24 high it is 60 without
    // the replace row and 88 with it.
    SetSize({BarWidth, row.Bottom() + margin});
}

}
