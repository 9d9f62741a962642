/*
 * Shows a path as a row of clickable arrows and names behind a home button. Clicking a name or the
 * home button goes through SetPath, which records the old path; GoBack takes the latest one off
 * that history. Both end in showPath, which rebuilds the segments, lays them out and raises
 * PathChanged. An arrow leaves the path as it is and only raises SegmentArrowClicked. Hover flags
 * and rectangles are kept in the segments, where the drawing code reads them.
 */
#include "QuillonLib/Views/SoundLibrary/AudioItemFolderNavigation.h"

#include "QuillonLib/Style/ImageResources.h"
#include "ZorlinCore/Graphics/AspectFit.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float Padding = 3;
constexpr float ArrowWidth = 16;
constexpr float SegmentRound = 3;

}

AudioItemFolderNavigation::AudioItemFolderNavigation()
    : m_homeButton(AddNewChild<Button>("homeButton", Button::Style::TransparentIcon))
{
    m_homeButton->SetIcon(ImageResources::GetInstance().HomeIcon);
    m_homeButton->Click += [this](const MouseEventArg&) { SetPath({}); };
    SizeChanged += [this] { layoutSegments(); };
    MouseMove += [this](const MouseEventArg& event) { hover(event.Position()); };
    MouseLeave += [this] { hover(std::nullopt); };
    Click += [this](const MouseEventArg& event) { click(event.Position()); };
    // SetPath would return at once here, since the path is already empty, and leave the bar
    // without its first segment.
    showPath({});
}

void AudioItemFolderNavigation::SetPath(String path)
{
    if (path == m_path)
        return;
    // Has to come before showPath, which overwrites m_path.
    m_history.Add(m_path);
    showPath(std::move(path));
}

void AudioItemFolderNavigation::GoBack()
{
    if (m_history.IsEmpty())
        return;
    // The path being left is not recorded, so there is no way forward again. After "a" and "a/b"
    // the history holds "" and "a"; going back shows "a" and leaves "".
    String path = std::move(m_history.back());
    m_history.pop_back();
    showPath(std::move(path));
}

// For "a/b/c" a count of 2 gives "a/b", and 0 gives the empty path. The count must not exceed the
// number of segments.
String AudioItemFolderNavigation::JoinSegments(int count) const
{
    List<StringRef> names;
    for (int index = 0; index < count; ++index)
        names.Add(m_segments.at(index).name);
    return String::Join(names, "/");
}

void AudioItemFolderNavigation::showPath(String path)
{
    m_path = std::move(path);
    m_segments.clear();
    for (String& name : m_path.Split("/"))
        m_segments.Add({.name = std::move(name)});
    layoutSegments();
    Redraw();
    // Comes last, so that handlers find the new segments already laid out.
    PathChanged();
}

void AudioItemFolderNavigation::layoutSegments()
{
    const RectF area = GetClientRect().Inflated(-Padding);
    // The cell moves to the right as it is handed out. With a home button 30 wide in a bar that
    // starts at 0, the button spans 3 to 33, the first arrow 33 to 49, and the first name starts
    // at 49.
    RectF cell{area.x, area.y, m_homeButton->GetWidth(), std::max(area.height, 0.0f)};
    const auto nextCell = [&cell](float width) { return cell = {cell.Right(), cell.y, width, cell.height}; };

    m_homeButton->SetBounds(cell);
    for (PathSegment& segment : m_segments) {
        segment.arrowRect = nextCell(ArrowWidth);
        // An empty name takes no room and keeps its zero rectangle.
        if (!segment.name.IsEmpty())
            segment.nameRect = nextCell(MeasureText(CurrentSkin().GetNormalFont(), segment.name).width);
    }
}

void AudioItemFolderNavigation::hover(std::optional<Vector2> point)
{
    // Runs through all segments even after a hit, because the flags of the others have to be
    // cleared.
    for (PathSegment& segment : m_segments) {
        segment.isArrowHovered = point && segment.arrowRect.Contains(*point);
        segment.isNameHovered = point && !segment.isArrowHovered && segment.nameRect.Contains(*point);
        // Neighbours share an edge, which belongs to the first.
        if (segment.isArrowHovered || segment.isNameHovered)
            point.reset();
    }
    Redraw();
}

void AudioItemFolderNavigation::click(Vector2 point)
{
    // Tests in the same order as hover, so a click on a shared edge goes to the part that is
    // highlighted. It returns right after acting, as SetPath replaces the list being walked.
    for (int index = 0; index < m_segments.Count(); ++index) {
        if (m_segments[index].arrowRect.Contains(point))
            return SegmentArrowClicked(index, m_segments[index].arrowRect);
        if (m_segments[index].nameRect.Contains(point))
            return SetPath(JoinSegments(index + 1));
    }
}

Property::Value AudioItemFolderNavigation::Inspect() const
{
    auto properties = Widget::Inspect();
    properties["Path"] = m_path;
    return properties;
}

void AudioItemFolderNavigation::UpdateSkinElements()
{
    const auto& look = CurrentStyle().TextBox;
    SetBox(*m_background, GetClientRect(), look.BackColor.Get(StateOf(*this)), look.Round);
    SetOutline(*m_background, look.BorderWidth, look.BorderColor.Get(StateOf(*this)));

    const auto forEachCache = [this](const auto& action) {
        action(m_nameBackgrounds);
        action(m_names);
        action(m_arrowBackgrounds);
        action(m_arrows);
    };
    // Hiding everything first keeps the elements of a longer former path from staying on show;
    // updateSegment claims those still needed.
    forEachCache([](auto& cache) { cache.HideAll(); });
    for (int index = 0; index < m_segments.Count(); ++index)
        updateSegment(index);
    forEachCache([](auto& cache) { cache.ApplyVisibility(); });
}

void AudioItemFolderNavigation::updateSegment(int index)
{
    const GUIStyle& style = CurrentStyle();
    const PathSegment& segment = m_segments[index];
    const GUIColorSet& backColors = style.SecondaryButton.BackColor;

    const InteractionState arrowState{.enabled = IsEnable(), .hovered = segment.isArrowHovered};
    const auto& arrow = ImageResources::GetInstance().ChevronRight;
    SetBox(m_arrowBackgrounds.Use(index), segment.arrowRect, backColors.Get(arrowState), SegmentRound);
    SetPicture(m_arrows.Use(index), arrow, FitRectKeepingAspect(segment.arrowRect, arrow->GetSize().As<float>()),
        style.TransparentIconButton.TextColor.Get(arrowState));
    if (segment.name.IsEmpty())
        return;

    const InteractionState nameState{.enabled = IsEnable(), .hovered = segment.isNameHovered};
    SetBox(m_nameBackgrounds.Use(index), segment.nameRect, backColors.Get(nameState), SegmentRound);
    auto& name = m_names.Use(index);
    SetCaption(name, CurrentSkin().GetNormalFont(), segment.name, style.TextBox.TextColor.Normal);
    CenterText(name, segment.nameRect);
}

}
