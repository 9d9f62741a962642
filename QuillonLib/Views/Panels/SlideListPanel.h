#pragma once

#include "QuillonLib/Editor/EditorEvents.h"
#include "QuillonLib/Views/Common/EditorPanelBase.h"
#include "QuillonLib/Views/Panels/SlideValSet.h"
#include "ZorlinCore/Graphics/ElementCache.h"
#include "ZorlinGUI/Controls/ScrollBar.h"

namespace Quillon {

/// The slides from top to bottom, with bars beside those that share a piece of music. A click or an arrow key makes
/// one current. Only the items in view are drawn, so a long presentation costs no more than a short one.
///
/// Laying out and drawing throw Zorlin::InvalidOperationException while the editor has no project.
class SlideListPanel final : public EditorPanelBase {
public:
    static constexpr Zorlin::StringRef PanelId = "SlideListPanel";

    /// What the list keeps free around the current slide when it follows it.
    static constexpr Zorlin::Margin ScrollMargin{.top = 16, .bottom = 16};

    explicit SlideListPanel(std::shared_ptr<ProjectEditor> editor);

    /// Brings the items in line with the project's slides, and places them.
    void LayoutSlide();

    /// Reads only the top and the bottom of the margin.
    void ScrollToCurrentSlide(const Zorlin::Margin& margin = ScrollMargin);

    /// Null for a slide that has no item.
    Zorlin::Ptr<SlideValSet> FindSlideValSet(const SlidePtr& slide) const;

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
    void UpdateSkinElements() override;

private:
    /// Consecutive items during which one piece of music plays.
    struct BgmSpan {
        Zorlin::RectF area;
        Zorlin::Color color;
    };

    void listenToEditor();
    const QlnProject& requireProject() const;
    void matchItemsToSlides();
    void updateScrollRange(float contentHeight, float itemHeight);
    bool isInView(const Zorlin::RectF& area) const;
    Zorlin::List<BgmSpan> findBgmSpans() const;
    void updateBgmBars();
    void updateItems();
    void chooseSlideAt(Zorlin::Vector2 point);
    void handleKeyDown(Zorlin::GUI::KeyEventArg& event);

    Zorlin::GroupElement::ElementCache<Zorlin::RectElement> m_bgmBars{
        GetFigure().AddNew<Zorlin::GroupElement>("BgmBars")};
    Zorlin::Ptr<Zorlin::GroupElement> m_itemsInView = GetFigure().AddNew<Zorlin::GroupElement>("Items");
    Zorlin::Ptr<Zorlin::GUI::ScrollBar> m_scrollBar = AddNewChild<Zorlin::GUI::ScrollBar>("vScroll");
    Zorlin::List<Zorlin::Ptr<SlideValSet>> m_items;
};

}
