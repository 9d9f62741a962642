/*
 * Lays out a logo, a description and two buttons as one block in the middle of the panel, and
 * passes clicks on to the functions given to the constructor. The buttons are placed when the size
 * changes, the logo and the description in UpdateSkinElements. Both work from BlockHeight, so they
 * must keep to the same centring.
 */
#include "QuillonLib/Views/Panels/StartPanel.h"

#include "QuillonLib/Style/ImageResources.h"
#include "ZorlinCore/Fonts/FontManager.h"
#include "ZorlinCore/Graphics/AspectFit.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

/// From the top of the logo to the bottom of the last button. The block is centred in the panel.
constexpr float BlockHeight = 388;
constexpr SizeF LogoSize{500, 56};
// Between the area reserved for the logo and the description. The logo itself may be lower than
// that area.
constexpr float LogoGap = 50;
constexpr float ButtonGap = 30;

constexpr float DescriptionPoints = 12;
constexpr Color DescriptionColor = Color::FromBytes(80, 80, 90);
constexpr StringRef Description = "「Sprevik」はMicrosoft PowerPointのプレゼンテーションに\n"
                                  "簡単にナレーションをつけられます。\n"
                                  "まずは、「新規プロジェクトの作成」から\n"
                                  "対象のプレゼンテーションファイルをインポートしてください。";

}

StartPanel::StartPanel(std::function<void()> importPresentation, std::function<void()> openProject)
    : m_importButton(addButton("importPptButton", "新規プロジェクトの作成", std::move(importPresentation)))
    , m_openButton(addButton("openProjectButton", "プロジェクトファイルを開く", std::move(openProject)))
{
    m_logo->SetWholeBitmap(ImageResources::GetInstance().Logo);
    m_description->SetFont(FontManager::CreateDefaultFont(FontSize(DescriptionPoints)));
    m_description->SetText(Description);
    m_description->SetHorizontalAlignment(HorizontalAlignment::Center);
    m_description->SetFillBrush(DescriptionColor);
    SizeChanged += [this] { placeButtons(); };
}

Ptr<Button> StartPanel::addButton(StringRef name, StringRef text, std::function<void()> command)
{
    auto button = AddNewChild<Button>(name, Button::Style::Button4, text);
    // The button owns the command from here on. It is called without a check, and an empty
    // std::function would throw at the click.
    button->Click += [command = std::move(command)](const MouseEventArg&) { command(); };
    return button;
}

void StartPanel::placeButtons()
{
    // The buttons are stacked upwards from the end of the block, so the lower one comes first. In
    // a panel 600 high the block ends at 494; an open button 60 high starts at 434, and the import
    // button ends at 404.
    float bottom = (GetHeight() + BlockHeight) / 2;
    for (const Ptr<Button>& button : {m_openButton, m_importButton}) {
        button->SetPosition({(GetWidth() - button->GetWidth()) / 2, bottom - button->GetHeight()});
        bottom -= button->GetHeight() + ButtonGap;
    }
}

void StartPanel::UpdateSkinElements()
{
    DockPanel::UpdateSkinElements();
    // In a panel 600 high this is 106. Below BlockHeight it turns negative, and the block sticks
    // out equally at both ends.
    const float top = (GetHeight() - BlockHeight) / 2;
    const RectF logoArea{(GetWidth() - LogoSize.width) / 2, top, LogoSize.width, LogoSize.height};
    m_logo->SetRect(FitRectKeepingAspect(logoArea, m_logo->GetSourceRect().Size()));
    // The text is centred around its x position, so this is the middle of the panel and not the
    // left edge of the text.
    m_description->SetPosition({GetWidth() / 2, top + LogoSize.height + LogoGap});
}

}
