/*
 * Draws the list of BulkScriptSelectBox from elements that are made once and reused. A pass starts
 * with BeginPass, which hides them all, goes on with ShowHeader and ShowRow for what is in view,
 * and ends with EndPass, which applies the resulting visibility. Elements are looked up by the
 * index of the slide or row in the whole list, so an item keeps its elements while it scrolls.
 * Colors, icons and texts are read afresh in a pass, so a changed script needs nothing but another
 * pass.
 */
#include "QuillonLib/Views/Dialogs/BulkScriptPainter.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Model/QlnScriptSE.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Style/ImageResources.h"
#include "ZorlinCore/Graphics/PathElement.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float HeaderTextLeft = 12;
constexpr float HeaderLineGap = 16;
constexpr float HeaderLineRightMargin = 32;
constexpr float HeaderLineAlpha = 0.6f;

// In the row's own coordinates: 6 to 18 in a row 24 high, so the mark is centered from top to
// bottom.
constexpr RectF CheckMarkRect{6, 6, 12, 12};
constexpr Color CheckMarkColor = Color::FromBytes(128, 128, 128);
constexpr float SelectedMarkAlpha = 0.6f;
constexpr float HoveredMarkAlpha = 0.3f;

// Within a row.
constexpr RectF NarratorIconRect{26, 2, 20, 20};
constexpr RectF SeMarkRect{50, 2, 20, 20};
constexpr float SeMarkAlpha = 0.8f;
// The columns do not overlap: narrator icon 26 to 46, sound mark 50 to 70, then the text. A row
// without icons starts its text here too, so the texts line up.
constexpr float TextLeft = 72;

void addCheckMark(const Ptr<GroupElement>& group)
{
    group->AddNew<PathElement>("Mark")->SetPath(CurrentSkin().MakeCheckMarkPath(CheckMarkRect));
}

// Returns the text's width.
float showText(TextElement& element, StringRef text, const Color& color, float left, const RectF& bounds)
{
    SetCaption(element, CurrentSkin().GetNormalFont(), text, color);
    const SizeF size = element.MeasureText();
    element.SetPosition({bounds.x + left, bounds.y + (bounds.height - size.height) / 2});
    return size.width;
}

// Null when there is no speech controller or it finds no narrator for the name; the row then has
// no icon.
Ptr<DrawableBitmap> findNarratorIcon(StringRef name)
{
    const auto& controller = QuillonApplication::GetInstance().SpeechController;
    const auto narrator = controller ? controller->FindNarrator(name) : std::nullopt;
    return narrator ? narrator->Icon : nullptr;
}

Ptr<DrawableBitmap> findSeMark(const QlnScriptSE& effect)
{
    if (effect.GetState() == QlnSeState::NoSound)
        return nullptr;
    const ImageResources& icons = ImageResources::GetInstance();
    return effect.WaitType == QlnWaitType::WaitForEnd ? icons.SeIconWait : icons.SeIcon;
}

}

// The caches differ in type, so the fold calls act on one after another in place of a loop. The
// constructor adds their groups to the figure in this order, backgrounds first.
void BulkScriptSelectBox::Painter::forEachCache(const auto& act)
{
    const auto actOn = [&](auto&... caches) { (act(caches), ...); };
    actOn(m_backgrounds, m_texts, m_narratorIcons, m_seMarks, m_checkMarks, m_headerTexts, m_headerLines);
}

BulkScriptSelectBox::Painter::Painter(GroupElement& figure, int slideCount, int rowCount)
{
    // showCheckMark takes the first child of a mark's group, so the initializer that adds it is
    // set before the cache gets its size.
    m_checkMarks.SetInitializer(addCheckMark);
    const auto resize = [](int count, auto&... caches) { (caches.Resize(count), ...); };
    resize(rowCount, m_backgrounds, m_texts, m_narratorIcons, m_seMarks, m_checkMarks);
    resize(slideCount, m_headerTexts, m_headerLines);
    forEachCache([&](auto& cache) { cache.SetOwner(figure.AddNew<GroupElement>()); });
}

void BulkScriptSelectBox::Painter::BeginPass()
{
    forEachCache([](auto& cache) { cache.HideAll(); });
}

void BulkScriptSelectBox::Painter::EndPass()
{
    forEachCache([](auto& cache) { cache.ApplyVisibility(); });
}

void BulkScriptSelectBox::Painter::ShowHeader(int slideIndex, const RectF& bounds)
{
    const Color color = CurrentStyle().Base.ForeColor.Normal;
    const float textWidth = showText(
        m_headerTexts.Use(slideIndex), String::Format("{}ページ目", slideIndex + 1), color, HeaderTextLeft, bounds);
    const float y = bounds.Center().y;
    // The line starts behind the measured text: a text 60 wide gives 12 + 60 + 16 = 88. This is
    // counted from 0, so the bounds have to start at x 0, as the list passes them.
    SetLine(m_headerLines.Use(slideIndex), {HeaderTextLeft + textWidth + HeaderLineGap, y},
        {bounds.Right() - HeaderLineRightMargin, y}, 1, color.WithAlpha(HeaderLineAlpha));
}

void BulkScriptSelectBox::Painter::ShowRow(int index, const ScriptContainer& row)
{
    const auto& style = CurrentStyle().SelectBox;
    const InteractionState state{.hovered = row.Hovered};
    const GUIColorSet& backColors = row.Selected ? style.SelectedItemBackColor : style.ItemBackColor;
    const GUIColorSet& textColors = row.Selected ? style.SelectedItemTextColor : style.ItemTextColor;

    SetBox(m_backgrounds.Use(index), row.Bounds, backColors.Get(state));
    showText(m_texts.Use(index), row.Script->Text, textColors.Get(state), TextLeft, row.Bounds);
    showCheckMark(index, row);
    showIcons(index, row);
}

void BulkScriptSelectBox::Painter::showCheckMark(int index, const ScriptContainer& row)
{
    if (!row.Selected && !row.Hovered)
        return;
    float alpha = 1;
    // Selected and hovered gives 1, selected alone 0.6, hovered alone 0.3. A row that is neither
    // has already returned, which leaves its mark hidden.
    if (row.Selected != row.Hovered)
        alpha = row.Selected ? SelectedMarkAlpha : HoveredMarkAlpha;
    GroupElement& group = m_checkMarks.Use(index);
    group.SetTransform(Matrix3x3::Translation(0, row.Bounds.y));
    group.GetChildren().front()->SetFillBrush(CheckMarkColor.WithAlpha(alpha));
}

void BulkScriptSelectBox::Painter::showIcons(int index, const ScriptContainer& row)
{
    const Vector2 origin = row.Bounds.Position();
    if (const auto icon = findNarratorIcon(row.Script->NarratorName))
        SetPicture(m_narratorIcons.Use(index), icon, NarratorIconRect.Translated(origin));
    // SE has to be non-null here; a block without a sound is told by the NoSound state, for which
    // findSeMark returns null.
    if (const auto mark = findSeMark(*row.Script->SE))
        SetPicture(m_seMarks.Use(index), mark, SeMarkRect.Translated(origin),
            CurrentStyle().Base.ForeColor.Normal.WithAlpha(SeMarkAlpha));
}

}
