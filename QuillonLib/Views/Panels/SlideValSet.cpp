/*
 * Draws one entry of the slide list as a figure that is moved to the thumbnail's rectangle, with
 * its parts placed relative to that rectangle's corner. The list sets the rectangle with SetRect
 * and then calls UpdateVisual, which reads the slide, the current selection and the focus anew.
 * The halved copy of the thumbnail is the one thing kept between calls, and it is remade only when
 * the source or the wanted width changes.
 */
#include "QuillonLib/Views/Panels/SlideValSet.h"

#include "QuillonLib/Base/TimeText.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnSlide.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float HiddenOpacity = 0.3f;
constexpr StrokeStyle CurrentFrame{4, StrokeAlignment::Center};
constexpr StrokeStyle PlainFrame{1, StrokeAlignment::Inside};
constexpr float FocusBrightening = 0.1f;
constexpr float DurationPadding = 4;
// Measured from the left edge of the list, unlike the other positions, which start at the
// thumbnail.
constexpr float NumberCenterInList = 20;
constexpr float NumberTop = -6;
constexpr float MinPictureWidth = 64;

// The width must be one that repeated halving of the bitmap reaches: 1280 to 320 takes two steps.
// A bitmap that is already narrow enough is returned itself, not copied.
Ptr<Bitmap32> HalveDownTo(Ptr<Bitmap32> bitmap, int width)
{
    while (bitmap->GetSize().width > width)
        bitmap = bitmap->CreateHalfSize();
    return bitmap;
}

}

SlideValSet::SlideValSet(SlidePtr slide)
    : m_slide(std::move(slide))
{
    m_duration->SetFont(CurrentSkin().GetSmallFont());
    m_duration->SetHorizontalAlignment(HorizontalAlignment::Center);
    m_duration->SetVerticalAlignment(VerticalAlignment::Center);
    m_number->SetFont(CurrentSkin().GetLargeFont());
    m_number->SetHorizontalAlignment(HorizontalAlignment::Center);
    // Set only here, so the number is that of the time of construction. A slide without a PptSlide
    // shows 0.
    m_number->SetText(std::to_string(m_slide->PptSlide ? m_slide->PptSlide->SlideNumber : 0));
    m_frame->SetFillBrush(Brush::Transparent());
}

String SlideValSet::FormatDuration(double seconds)
{
    return FormatMinutesAndSeconds(seconds);
}

void SlideValSet::UpdateVisual(const ProjectEditor& editor, const Widget& list)
{
    m_figure->SetTransform(Matrix3x3::Translation(m_rect.Position()));
    // The list's scale turns layout units into pixels: a width of 200 at a scale of 1.5 needs 300
    // pixels.
    updateThumbnail(m_rect.width * list.GetScale().x);
    updateFrame(m_slide == editor.CurrentSlide(), list.IsFocused());
    updateDuration();
    updateMarks(editor);
}

void SlideValSet::updateThumbnail(float widthInPixels)
{
    if (const Ptr<Bitmap32>& source = m_slide->Thumbnail) {
        // A picture that is drawn at less than half its size loses the thin strokes of its text.
        int width = source->GetSize().width;
        // Stops at the last width that is not below the drawn one: for 200 pixels, 1280 goes to
        // 640 and 320, as 160 would be too small. MinPictureWidth takes over for tiny thumbnails,
        // so 20 pixels still get a picture 80 wide.
        while (static_cast<float>(width) / 2 >= std::max(widthInPixels, MinPictureWidth))
            width /= 2;
        // The exchange stands first so that m_source is always brought up to date. It also guards
        // the first call, when m_picture is still null: the sources differ then, and the width is
        // not asked for.
        if (std::exchange(m_source, source) != source || m_picture->GetSize().width != width)
            m_picture = MakePtr<DrawableBitmap>(HalveDownTo(source, width));
    }
    SetPicture(*m_thumbnail, m_picture, RectF::FromSize(m_rect.Size()),
        Color::White().WithAlpha(m_slide->IsHidden() ? HiddenOpacity : 1));
}

void SlideValSet::updateFrame(bool isCurrent, bool isListFocused)
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    const Color color = (isCurrent ? style.SlideItemAccentColor : style.SlideItemColor).Normal;
    m_frame->SetRect(RectF::FromSize(m_rect.Size()));
    m_frame->SetStrokeStyle(isCurrent ? CurrentFrame : PlainFrame);
    m_frame->SetStrokeBrush(isCurrent && isListFocused ? StepValue(color, FocusBrightening) : color);
    // Subtracting m_rect.x cancels the figure's translation. With the thumbnail at 40 the local
    // position is -20, which is 20 in the list, so the numbers line up whatever the rectangle.
    m_number->SetPosition({NumberCenterInList - m_rect.x, NumberTop});
    m_number->SetFillBrush(color);
}

void SlideValSet::updateDuration()
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    m_duration->SetText(FormatDuration(m_slide->Duration));
    m_duration->SetFillBrush(style.SlideTextColor);
    const SizeF text = m_duration->MeasureText();
    // The label sits in the lower right corner: a text 30 wide gives a box 38 wide, starting at
    // 162 in a thumbnail 200 wide.
    const float width = text.width + 2 * DurationPadding;
    const RectF label{m_rect.width - width, m_rect.height - text.height, width, text.height};
    SetBox(*m_durationBack, label, style.SlideOverlayColor);
    // The text is centred both ways around its position, hence the centre and not the corner.
    m_duration->SetPosition(label.Center());
}

void SlideValSet::updateMarks(const ProjectEditor& editor)
{
    const ImageResources& images = ImageResources::GetInstance();
    const auto& metrics = GetQuillonGUIStyle()->SlideListMetrics;
    const float seSize = metrics.SeIconSize;
    // A null picture takes the mark away again when the slide's sound is no longer found.
    SetPicture(*m_seMark, editor.FindAudioItem(*m_slide->SE) ? images.SlideSeMark : nullptr, {0, 0, seSize, seSize});
    const float warningSize = metrics.WarningIconSize;
    SetPicture(*m_warning, m_slide->HasClickCountWarning ? images.CircleExclamation : nullptr,
        {m_rect.width - warningSize, 0, warningSize, warningSize});
}

}
