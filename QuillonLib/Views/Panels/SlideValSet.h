#pragma once

#include "QuillonLib/Editor/EditorEvents.h"
#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinCore/Graphics/RectElement.h"

namespace Zorlin::GUI {
class Widget;
}

namespace Quillon {

class ProjectEditor;

/// How the slide list shows one slide: its thumbnail in a frame, with its number, its duration and its marks.
class SlideValSet final : public Zorlin::ReferenceCountableObject {
public:
    explicit SlideValSet(SlidePtr slide);

    /// "0:59", "60:00": minutes and seconds, rounded down, as FormatMinutesAndSeconds gives them.
    static Zorlin::String FormatDuration(double seconds);

    const SlidePtr& GetSlide() const { return m_slide; }
    const Zorlin::Ptr<Zorlin::GroupElement>& GetFigure() const { return m_figure; }

    /// That of the thumbnail, in the list's coordinates.
    const Zorlin::RectF& GetRect() const { return m_rect; }
    void SetRect(const Zorlin::RectF& rect) { m_rect = rect; }

    /// Also takes over a new thumbnail of the slide.
    void UpdateVisual(const ProjectEditor& editor, const Zorlin::GUI::Widget& list);

private:
    void updateThumbnail(float widthInPixels);
    void updateFrame(bool isCurrent, bool isListFocused);
    void updateDuration();
    void updateMarks(const ProjectEditor& editor);

    SlidePtr m_slide;
    Zorlin::RectF m_rect;
    Zorlin::Ptr<Zorlin::Bitmap32> m_source; ///< The slide's thumbnail that the picture was made from.
    Zorlin::Ptr<Zorlin::DrawableBitmap> m_picture;

    Zorlin::Ptr<Zorlin::GroupElement> m_figure = Zorlin::MakePtr<Zorlin::GroupElement>();
    Zorlin::Ptr<Zorlin::BitmapElement> m_thumbnail = m_figure->AddNew<Zorlin::BitmapElement>("Thumbnail");
    Zorlin::Ptr<Zorlin::BitmapElement> m_seMark = m_figure->AddNew<Zorlin::BitmapElement>("SeMark");
    Zorlin::Ptr<Zorlin::RectElement> m_durationBack = m_figure->AddNew<Zorlin::RectElement>("DurationBack");
    Zorlin::Ptr<Zorlin::MutableTextElement> m_duration = m_figure->AddNew<Zorlin::MutableTextElement>("Duration");
    Zorlin::Ptr<Zorlin::MutableTextElement> m_number = m_figure->AddNew<Zorlin::MutableTextElement>("Number");
    Zorlin::Ptr<Zorlin::RectElement> m_frame = m_figure->AddNew<Zorlin::RectElement>("Frame");
    Zorlin::Ptr<Zorlin::BitmapElement> m_warning = m_figure->AddNew<Zorlin::BitmapElement>("Warning");
};

}
