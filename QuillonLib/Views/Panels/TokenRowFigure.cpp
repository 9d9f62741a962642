/*
 * Draws the words of a block with their moras and, depending on the mode, a pitch curve or
 * duration bars. Each Update hides what the caches hold, asks them for the elements it needs by
 * number and applies the visibility last, so elements carry over from one call to the next. Word
 * boxes and word texts are numbered by token, mora texts and values mostly by a count that runs
 * over the whole row. Positions come from TokenRow, values from the functions of TokenValues.
 */
#include "QuillonLib/Views/Panels/TokenRowFigure.h"

#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Panels/TokenValues.h"
#include "ZorlinCore/Fonts/FontManager.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float TextPoints = 10;
constexpr float LabelPoints = 8;
constexpr float WordTextY = 32;
constexpr float DurationLabelY = 135;
constexpr float WordBoxRadius = 12;
constexpr float BarRadius = 2;
constexpr float MarkRadius = 4;
constexpr float CurrentWordOpacity = 0.1f;
constexpr float HoverOpacity = 0.2f;
constexpr float CurveOpacity = 0.6f;

// The font is created once, when the setup function is made, and shared by the texts that it sets
// up. Centering both ways lets ShowText pass the middle of a cell as the position.
auto CenteredTextOfSize(float points)
{
    return [font = FontManager::CreateDefaultFont(FontSize(points))](const Ptr<MutableTextElement>& text) {
        text->SetFont(font);
        text->SetHorizontalAlignment(HorizontalAlignment::Center);
        text->SetVerticalAlignment(VerticalAlignment::Center);
    };
}

void ShowText(TextElement& element, StringRef text, Vector2 center, const Color& color)
{
    element.SetText(text);
    element.SetPosition(center);
    element.SetFillBrush(color);
}

}

// The layers are added bottom first. In the class they must stay declared before the caches, since
// members are initialized in that order and each cache is given its layer.
TokenRowFigure::TokenRowFigure(GroupElement& parent)
    : m_bottomLayer(parent.AddNew<GroupElement>("Boxes"))
    , m_middleLayer(parent.AddNew<GroupElement>("Texts"))
    , m_topLayer(parent.AddNew<GroupElement>("Values"))
    , m_wordTexts(m_middleLayer, CenteredTextOfSize(TextPoints))
    , m_moraTexts(m_middleLayer, CenteredTextOfSize(TextPoints))
    , m_durationLabels(m_topLayer, CenteredTextOfSize(LabelPoints))
{
}

// The caches hold different element types, so the action must be generic. A new cache has to join
// this list, or Update would neither hide its old elements nor apply their visibility.
void TokenRowFigure::forEachCache(const auto& action)
{
    std::apply([&](auto&... caches) { (action(caches), ...); },
        std::tie(
            m_wordBoxes, m_hoverBoxes, m_wordTexts, m_moraTexts, m_marks, m_curves, m_durationBars, m_durationLabels));
}

// The script is read only inside the mora loop, which is why it may be null while the row is
// empty.
void TokenRowFigure::Update(const TokenRow& row, const QlnScript* script, const State& state)
{
    forEachCache([](auto& cache) { cache.HideAll(); });
    const Color textColor = GetQuillonGUIStyle()->Base.ForeColor.Normal;
    List<Vector2> pitches;
    // Counts across words, because a mora's own index starts again in each word and two words
    // would then fight over the same elements. Words of 2 and 3 moras use the numbers 0 to 4.
    int number = 0;
    for (const TokenLayout& token : row.GetTokens()) {
        showWord(token, state);
        for (const SyllableLayout& syllable : token.syllables) {
            const float x = syllable.cell.Center().x;
            ShowText(m_moraTexts.Use(number), syllable.text, {x, token.readingRect.Center().y}, textColor);
            if (state.mode == QlnTokenEditMode::Accent)
                pitches.Add({x, TokenRow::AccentToY(GetSyllableAccent(*script, syllable))});
            else if (state.mode == QlnTokenEditMode::Intonation)
                pitches.Add({x, TokenRow::IntonationToY(GetSyllableIntonation(*script, syllable))});
            else if (state.mode == QlnTokenEditMode::Duration)
                showDuration(number, syllable, GetSyllableDuration(*script, syllable), state);
            ++number;
        }
    }
    // In the accent and intonation modes every mora added one pitch, so the index equals the
    // mora's number. In other modes the list is empty and nothing is marked.
    for (int index = 0; index < pitches.Count(); ++index)
        showMark(index, pitches[index], state.narratorColor);
    // A single mora gets its mark but no curve. The check also keeps showCurve from asking an
    // empty list for its first point.
    if (pitches.Count() > 1)
        showCurve(pitches, state.narratorColor.WithAlpha(CurveOpacity));
    forEachCache([](auto& cache) { cache.ApplyVisibility(); });
}

void TokenRowFigure::showWord(const TokenLayout& token, const State& state)
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    const Color mainColor = style.Base.MainColor.Normal;
    const bool isSelected = token.index == state.selectedToken;
    // Both ranges exclude their end, so a selection that merely touches a word does not count:
    // bytes 3 to 6 overlap a word at 4 to 8, but not one at 6 to 9.
    const bool isTextSelected = state.selectedText && state.selectedText->Start < token.bytes.End
        && token.bytes.Start < state.selectedText->End;

    RectElement& box = m_wordBoxes.Use(token.index);
    // A word that is not current keeps its box for the outline, with a fill of opacity 0.
    const float fillOpacity = token.index == state.currentToken ? CurrentWordOpacity : 0;
    SetBox(box, token.wordRect, state.narratorColor.WithAlpha(fillOpacity), WordBoxRadius);
    // Selecting the word or its text widens the outline, but only the selected word takes the
    // emphasis color.
    SetOutline(box, isSelected || isTextSelected ? 2 : 1, isSelected ? style.EmphasisColor : mainColor);
    if (token.index == state.hoveredReading)
        SetBox(m_hoverBoxes.Use(0), token.readingRect, mainColor.WithAlpha(HoverOpacity));
    ShowText(
        m_wordTexts.Use(token.index), token.word, {token.wordRect.Center().x, WordTextY}, style.Base.ForeColor.Normal);
}

void TokenRowFigure::showMark(int number, Vector2 center, const Color& color)
{
    EllipseElement& mark = m_marks.Use(number);
    // The rectangle starts without size at the center, so inflating it leaves the mark centered
    // there.
    mark.SetRect(RectF{center.x, center.y, 0, 0}.Inflated(MarkRadius));
    mark.SetFillBrush(color);
}

void TokenRowFigure::showDuration(int number, const SyllableLayout& syllable, float ratio, const State& state)
{
    RectElement& bar = m_durationBars.Use(number);
    SetBox(bar, TokenRow::GetDurationBar(syllable.cell, ratio), Color::Transparent(), BarRadius);
    SetOutline(bar, 1, state.narratorColor);
    // Labels are numbered within their word. That is enough because just one word is labeled at a
    // time.
    if (syllable.token == state.labeledToken) {
        ShowText(m_durationLabels.Use(syllable.syllable), TokenRow::FormatDuration(ratio),
            {syllable.cell.Center().x, DurationLabelY}, state.narratorColor);
    }
}

// Needs at least one point, and two for anything to be seen.
void TokenRowFigure::showCurve(const List<Vector2>& points, const Color& color)
{
    GraphicsPath path;
    path.BeginFigure(points.front());
    for (int index = 1; index < points.Count(); ++index) {
        const Vector2 from = points[index - 1];
        const Vector2 to = points[index];
        // Both control points lie halfway across, each at the height of its own end, so the curve
        // is level at every mora and joins without a kink. From (10, 50) to (30, 80) they are (20,
        // 50) and (20, 80), and the curve never leaves the heights 50 to 80.
        const float middle = (from.x + to.x) / 2;
        path.BezierTo({middle, from.y}, {middle, to.y}, to);
    }
    path.EndFigure(/* closed */ false);

    PathElement& curve = m_curves.Use(0);
    curve.SetPath(path);
    curve.SetFillBrush(Brush::Transparent());
    curve.SetStrokeWidth(1);
    curve.SetStrokeBrush(color);
}

}
