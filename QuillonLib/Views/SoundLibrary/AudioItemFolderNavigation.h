#pragma once

#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/ElementCache.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinCore/Graphics/RectElement.h"
#include "ZorlinGUI/Controls/Button.h"

namespace Quillon {

/// The path bar of a sound picker: a home button, then an arrow and a name for each segment of a path.
/// To the bar a path is only text with "/" between its segments.
class AudioItemFolderNavigation : public Zorlin::GUI::Widget {
public:
    struct PathSegment {
        Zorlin::String name; ///< May be empty.
        Zorlin::RectF nameRect{};
        Zorlin::RectF arrowRect{};
        bool isNameHovered = false;
        bool isArrowHovered = false;
    };

    AudioItemFolderNavigation();

    Zorlin::Event<> PathChanged;
    /// The index of the segment that follows the arrow, and the arrow's place in the bar.
    Zorlin::Event<int, Zorlin::RectF> SegmentArrowClicked;

    /// Empty at first.
    const Zorlin::String& GetPath() const { return m_path; }
    /// Remembers the old path for GoBack. Does nothing for the same path.
    void SetPath(Zorlin::String path);
    void GoBack();

    /// There is always at least one.
    const Zorlin::List<PathSegment>& GetSegments() const { return m_segments; }
    /// The path of the first `count` segments.
    Zorlin::String JoinSegments(int count) const;

    /// Adds "Path".
    Zorlin::Property::Value Inspect() const override;
    void UpdateSkinElements() override;

private:
    template <typename Element>
    using Cache = Zorlin::GroupElement::ElementCache<Element>;

    void showPath(Zorlin::String path);
    void layoutSegments();
    void hover(std::optional<Zorlin::Vector2> point);
    void click(Zorlin::Vector2 point);
    void updateSegment(int index);

    Zorlin::String m_path;
    Zorlin::List<PathSegment> m_segments;
    Zorlin::List<Zorlin::String> m_history;
    Zorlin::Ptr<Zorlin::GUI::Button> m_homeButton;

    Zorlin::Ptr<Zorlin::RectElement> m_background = GetFigure().AddNew<Zorlin::RectElement>("Background");
    Cache<Zorlin::RectElement> m_nameBackgrounds{GetFigure().AddNew<Zorlin::GroupElement>()};
    Cache<Zorlin::MutableTextElement> m_names{GetFigure().AddNew<Zorlin::GroupElement>()};
    Cache<Zorlin::RectElement> m_arrowBackgrounds{GetFigure().AddNew<Zorlin::GroupElement>()};
    Cache<Zorlin::BitmapElement> m_arrows{GetFigure().AddNew<Zorlin::GroupElement>()};
};

}
