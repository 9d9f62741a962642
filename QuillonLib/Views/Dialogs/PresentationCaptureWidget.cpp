/*
 * Draws the text as an element of its own figure and places the progress bar and the cancel button
 * as child widgets, again on each size change. The text and its maximum width reach the element in
 * UpdateSkinElements.
 */
#include "QuillonLib/Views/Dialogs/PresentationCaptureWidget.h"

#include "ZorlinCore/Fonts/FontManager.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float FontPoints = 12;

}

PresentationCaptureWidget::PresentationCaptureWidget(StringRef buttonLabel)
    : m_textElement(GetFigure().AddNew<MutableTextElement>("Text"))
    , m_progressBar(AddNewChild<ProgressBar>("progressBar"))
    , m_cancelButton(AddNewChild<Button>("cancelButton", Button::Style::Cancel, buttonLabel))
{
    SetName("PresentationCaptureWidget");
    m_textElement->SetFont(FontManager::CreateDefaultFont(FontSize(FontPoints)));
    m_textElement->SetFillBrush(Color::Black());
    SizeChanged += [this] { layoutChildren(); };
}

void PresentationCaptureWidget::layoutChildren()
{
    // The bar starts at half the height, so at 100 in a widget 200 high. The button sits in the
    // lower right corner.
    m_progressBar->SetBounds({0, GetHeight() / 2, GetWidth(), CurrentStyle().ProgressBar.DefaultSize.height});
    m_cancelButton->SetPosition({GetWidth() - m_cancelButton->GetWidth(), GetHeight() - m_cancelButton->GetHeight()});
}

void PresentationCaptureWidget::UpdateSkinElements()
{
    m_textElement->SetText(GetText());
    m_textElement->SetMaxWidth(GetWidth());
}

}
