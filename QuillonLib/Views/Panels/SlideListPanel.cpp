/*
 * Keeps one item per slide, places the items in a scrolled column and draws those near the visible
 * area. LayoutSlide matches the items to the project's slides and computes their rectangles with
 * the scroll offset already taken off. Drawing, hit testing and scrolling to the current slide all
 * rely on these rectangles, so a layout has to come before them. UpdateSkinElements then derives
 * the music bars and the visible items from the slides' present state. Clicks and arrow keys
 * merely set the editor's current slide, and the list reacts to the event that follows.
 */
#include "QuillonLib/Views/Panels/SlideListPanel.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float FirstItemTop = 2;
constexpr float BgmBarRadius = 3;

/// How far an item's number and frame may reach above and below its rectangle.
constexpr float ItemOverhang = 32;

}

SlideListPanel::SlideListPanel(std::shared_ptr<ProjectEditor> editor)
    : EditorPanelBase(std::move(editor))
{
    SetName(PanelId);
    SizeChanged += [this] {
        const float barWidth = GetQuillonGUIStyle()->ScrollBar.DefaultWidth;
        // The scroll bar gets its bounds first, because LayoutSlide subtracts its width from the
        // items' width.
        m_scrollBar->SetBounds({GetWidth() - barWidth, 0, barWidth, GetHeight()});
        LayoutSlide();
    };
    MouseWheel += [this](MouseWheelEventArg& event) {
        m_scrollBar->ScrollByWheel(event);
        event.handled = true;
    };
    Click += [this](const MouseEventArg& event) { chooseSlideAt(event.Position()); };
    KeyDown += [this](KeyEventArg& event) { handleKeyDown(event); };
    m_scrollBar->ValueChanged += [this] {
        LayoutSlide();
        Redraw();
    };
    listenToEditor();
}

void SlideListPanel::listenToEditor()
{
    listen(m_editor->CurrentSlideChanged, [this] {
        ScrollToCurrentSlide();
        Redraw();
    });
    listen(m_editor->PptSlidesReloaded, [this] {
        // Also the slides that remain may have got other numbers.
        m_items.clear();
        // The group still holds figures of the items just dropped, so it has to be emptied along
        // with the list.
        m_itemsInView->Clear();
        LayoutSlide();
        Redraw();
    });

    // An item's rectangle depends on its index, the panel, the style and the slide format. These
    // events touch none of them, so repainting is enough.
    const auto redraw = [this] { Redraw(); };
    listen(m_editor->SlideThumbnailUpdated, redraw);
    listen(m_editor->CurrentSlideBlocksChanged, redraw);
    listen(m_editor->ProjectDurationChanged, redraw);
    listen(m_editor->ScriptDurationChanged, redraw);
    listen(m_editor->DoneScriptLineInsert, redraw);
    listen(m_editor->DoneScriptLineRemoved, redraw);
    listen(m_editor->SeChanged, redraw);
    listen(m_editor->SeDurationChanged, redraw);
    listen(m_editor->SeWaitTypeChanged, redraw);
    listen(m_editor->SlideSeChanged, redraw);
    listen(m_editor->SlideSeDurationChanged, redraw);
    listen(m_editor->SlideSeWaitTypeChanged, redraw);
    listen(m_editor->SlideBgmFilePathChanged, redraw);
    listen(m_editor->SlideBgmModeChanged, redraw);
    listen(m_editor->MuteChanged, redraw);
    listen(m_editor->FavoriteItemsChanged, redraw);
    listen(m_editor->BgmLibraryLoaded, redraw);
}

const QlnProject& SlideListPanel::requireProject() const
{
    if (!m_editor->GetProject())
        ZORLIN_THROW(InvalidOperationException("project is null"));
    return *m_editor->GetProject();
}

Ptr<SlideValSet> SlideListPanel::FindSlideValSet(const SlidePtr& slide) const
{
    const auto found = std::ranges::find(m_items, slide, &SlideValSet::GetSlide);
    return found == m_items.end() ? nullptr : *found;
}

// Does nothing if items and slides already match in order. Otherwise it builds a new list but
// takes over the item of a slide that had one, so a moved slide keeps its item.
void SlideListPanel::matchItemsToSlides()
{
    const QlnSlideList& slides = requireProject().Slides;
    if (std::ranges::equal(m_items, slides, {}, &SlideValSet::GetSlide))
        return;
    List<Ptr<SlideValSet>> items;
    for (const SlidePtr& slide : slides) {
        const auto known = FindSlideValSet(slide);
        items.Add(known ? known : MakePtr<SlideValSet>(slide));
    }
    m_items = std::move(items);
    // Figures of removed slides must not stay on screen. updateItems puts back those that are in
    // view.
    m_itemsInView->Clear();
}

// For a panel of 300 with a scroll bar of 10, numbers of 30, a gap of 4 and bars of 6, items start
// at 40 and are 220 wide. The number width is subtracted twice, which leaves an equal margin on
// the right. A 4:3 slide is then 165 high; with a spacing of 15 the pitch is 180, and the third
// item lies at 362 minus the scroll value.
void SlideListPanel::LayoutSlide()
{
    matchItemsToSlides();

    const QlnProject& project = requireProject();
    const auto& metrics = GetQuillonGUIStyle()->SlideListMetrics;
    const float left = metrics.NumberWidth + metrics.BgmBarGap + metrics.BgmBarWidth;
    const float width = std::max(0.0f, GetWidth() - m_scrollBar->GetWidth() - metrics.NumberWidth - left);
    const float ratio = project.SlideWidth / project.SlideHeight;
    // A ratio of 0 cannot be divided by, so the item becomes a square.
    const float height = ratio > 0 ? width / ratio : width;
    const float pitch = height + metrics.ItemSpacing;
    updateScrollRange(static_cast<float>(m_items.Count()) * pitch, height);

    // Read after updateScrollRange, which may have set the scroll value back to 0.
    const float top = FirstItemTop - m_scrollBar->GetValue();
    for (int index = 0; index < m_items.Count(); ++index)
        m_items[index]->SetRect({left, top + static_cast<float>(index) * pitch, width, height});
}

void SlideListPanel::updateScrollRange(float contentHeight, float itemHeight)
{
    const bool scrolls = contentHeight > GetHeight();
    if (scrolls) {
        m_scrollBar->SetMaximum(contentHeight);
        m_scrollBar->SetPageRange(GetHeight());
        m_scrollBar->SetSmallChange(itemHeight / 2);
    } else {
        // When everything fits, an offset left from a longer list or a smaller panel would hide
        // the first items.
        m_scrollBar->SetValue(0);
    }
    m_scrollBar->SetEnable(scrolls);
}

// Scrolls by the least amount that brings the item inside the margins. With a height of 400 and a
// bottom margin of 16, an item ending at 430 moves the value up by 46, to end at 384. The top is
// tested first, so an item that sticks out at both ends is aligned by its top.
void SlideListPanel::ScrollToCurrentSlide(const Margin& margin)
{
    const auto item = FindSlideValSet(m_editor->CurrentSlide());
    if (!item)
        return;
    const RectF rect = item->GetRect();
    const float lowestBottom = GetHeight() - margin.bottom;
    if (rect.y < margin.top)
        m_scrollBar->SetValue(m_scrollBar->GetValue() + rect.y - margin.top);
    else if (rect.Bottom() > lowestBottom)
        m_scrollBar->SetValue(m_scrollBar->GetValue() + rect.Bottom() - lowestBottom);
}

void SlideListPanel::UpdateSkinElements()
{
    EditorPanelBase::UpdateSkinElements();
    // Called for its exception alone: drawing without a project has to fail here, before the bars
    // and items are touched.
    requireProject();
    updateBgmBars();
    updateItems();
}

bool SlideListPanel::isInView(const RectF& area) const
{
    // An item ending at -20 still counts, as -20 + 32 is above 0: its number or frame may reach
    // into the panel.
    return area.Bottom() + ItemOverhang > 0 && area.y - ItemOverhang < GetHeight();
}

// Walks the slides in order and remembers whether music is playing. A start opens a new span, a
// stop ends it, and another mode stretches the last span to the bottom of that item. If slides 1
// to 4 are start, continue, stop, continue, one span covers slides 1 and 2.
List<SlideListPanel::BgmSpan> SlideListPanel::findBgmSpans() const
{
    const List<Color>& palette = GetQuillonGUIStyle()->SlidePalette;
    std::map<String, std::size_t> pieceNumbers;
    List<BgmSpan> spans;
    bool isPlaying = false;
    for (const Ptr<SlideValSet>& item : m_items) {
        const QlnSlide& slide = *item->GetSlide();
        if (slide.BgmMode == QlnBgmMode::Stop) {
            isPlaying = false;
        } else if (slide.BgmMode == QlnBgmMode::Start) {
            const auto music = m_editor->FindBgmItem(slide.BgmItem);
            // A piece that cannot be found ends the music before it as well, so the slides after
            // it do not stretch an older span.
            isPlaying = music != nullptr;
            if (isPlaying) {
                // Pieces are numbered by path in order of appearance, so one that starts again
                // later gets its former colour. With a palette of 5 the sixth piece, number 5,
                // takes colour 0 again.
                const std::size_t number
                    = pieceNumbers.try_emplace(music->GetPath(), pieceNumbers.size()).first->second;
                spans.Add({item->GetRect(), palette[number % palette.size()]});
            }
        } else if (isPlaying) {
            // A span exists here, because isPlaying becomes true only together with an added span.
            spans.back().area.height = item->GetRect().Bottom() - spans.back().area.y;
        }
    }
    return spans;
}

void SlideListPanel::updateBgmBars()
{
    const auto& metrics = GetQuillonGUIStyle()->SlideListMetrics;
    // The bars are reused from one drawing to the next. Hiding them first keeps surplus ones from
    // the last drawing from staying visible.
    m_bgmBars.HideAll();
    int barCount = 0;
    for (const auto& [area, color] : findBgmSpans()) {
        if (isInView(area)) {
            SetBox(m_bgmBars.Use(barCount++), {metrics.NumberWidth, area.y, metrics.BgmBarWidth, area.height}, color,
                BgmBarRadius);
        }
    }
    m_bgmBars.ApplyVisibility();
}

void SlideListPanel::updateItems()
{
    for (const Ptr<SlideValSet>& item : m_items) {
        // The figure's parent tells whether the item is in the group, so no separate flag has to
        // be kept in step. It must be read before the figure is added or removed.
        const bool wasInView = item->GetFigure()->GetParent() != nullptr;
        if (isInView(item->GetRect())) {
            item->UpdateVisual(*m_editor, *this);
            if (!wasInView)
                m_itemsInView->Add(item->GetFigure());
        } else if (wasInView) {
            m_itemsInView->Remove(item->GetFigure());
        }
    }
}

// A point between two items or beside them hits no rectangle and leaves the current slide as it
// is.
void SlideListPanel::chooseSlideAt(Vector2 point)
{
    const auto found = std::ranges::find_if(m_items, [&](const auto& item) { return item->GetRect().Contains(point); });
    if (found != m_items.end())
        m_editor->SetCurrentSlide((*found)->GetSlide());
}

void SlideListPanel::handleKeyDown(KeyEventArg& event)
{
    if (event.key != VirtualKey::Up && event.key != VirtualKey::Down)
        return;
    // Set before the project is looked at, so the arrow keys are used up here even when there is
    // nothing to select.
    event.handled = true;
    const ProjectPtr& project = m_editor->GetProject();
    const int current = project ? project->Slides.IndexOf(project->CurrentSlide) : -1;
    if (current < 0)
        return;
    const int wanted = current + (event.key == VirtualKey::Up ? -1 : 1);
    // At either end the index is held in range: Up on slide 0 asks for -1 and gets 0. The list
    // cannot be empty here, since the current slide was found in it.
    m_editor->SetCurrentSlide(project->Slides[std::clamp(wanted, 0, project->Slides.Count() - 1)]);
}

}
