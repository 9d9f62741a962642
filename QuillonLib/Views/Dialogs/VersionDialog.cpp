#include "QuillonLib/Views/Dialogs/VersionDialog.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/App/Shell.h"
#include "QuillonLib/App/Version.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"
#include "QuillonLib/Views/Dialogs/SystemInfoDialog.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Fonts/FontManager.h"
#include "ZorlinCore/Graphics/BitmapTextElement.h"
#include "ZorlinGUI/Skin/Figures.h"

#include <algorithm>

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr SizeF ClientSize{520, 360};
constexpr StringRef Maker = "Varnholt Corporation";

constexpr float TitlePoints = 16;
constexpr float TextPoints = 9;
constexpr float NoticePoints = 8;

constexpr float LogoIndent = 30;
constexpr float VersionGap = 8;
constexpr float CopyrightOffset = 110;
constexpr float LineGap = 4;
// Measured from the top of the panel, not of the content, and independent of how tall the header's
// texts turn out.
constexpr float NoticesTop = 220;
constexpr float NoticeGap = 10;
constexpr float NoticeLineHeight = 15;

// Each file there is the notice of the component that it is named after.
List<Path> getNoticeFiles()
{
    List<Path> files = FileSystem::GetFiles(FileSystem::GetExecutableDirectory() / "license");
    // Sorts without regard to case; a plain comparison by character code would put "Zlib" before
    // "curl".
    std::ranges::sort(files, {}, [](const Path& file) { return file.GetFileName().ToLower(); });
    return files;
}

}

class VersionDialog::PanelWid : public Widget {
public:
    explicit PanelWid(VersionDialog& owner);

    Property::Value Inspect() const override;
    void UpdateSkinElements() override;

private:
    struct Notice {
        Path file;
        Ptr<TextElement> name;
        // Empty until the first layout, in the panel's coordinates afterwards.
        RectF rect = {};
        bool isHovered = false;
    };

    Ptr<TextElement> addText(StringRef text, float points);
    void addNotices();
    RectF getContentRect() const { return GetClientRect().Inflated(-2 * m_style.PanelPadding); }
    void layoutHeader();
    void layoutNotices();
    void hoverNoticesAt(std::optional<Vector2> point);

    // Must stay declared before the texts: their initialisers call addText, which reads the style.
    const QuillonGUIStyle& m_style = *GetQuillonGUIStyle();
    const Ptr<BitmapElement> m_logo = GetFigure().AddNew<BitmapElement>("Logo");
    const Ptr<TextElement> m_version;
    const Ptr<TextElement> m_copyright;
    const Ptr<TextElement> m_distributor;
    const Ptr<TextElement> m_noticesHeading;
    std::vector<Notice> m_notices;
};

// The buttons keep a reference to the owner, which must therefore outlive the panel.
VersionDialog::PanelWid::PanelWid(VersionDialog& owner)
    : m_version(addText("Version " + FormatVersion(QuillonApplication::GetInstance().GetPackedVersion()), TitlePoints))
    , m_copyright(addText("Copyright © " + Maker, TextPoints))
    , m_distributor(addText("販売元 : " + Maker, TextPoints))
    , m_noticesHeading(addText("以下のオープンソースソフトウェアを含んでいます", TextPoints))
{
    SetName("versionPanel");
    addNotices();

    const auto termsButton = MakeDialogButton("ltButton", "ライセンス条項",
        [] { OpenWithShellOrTell((FileSystem::GetExecutableDirectory() / "terms.txt").ToString()); });
    const auto systemButton
        = MakeDialogButton("sysButton", "システム情報", [&owner] { MakePtr<SystemInfoDialog>()->ShowModal(&owner); });
    const auto okButton = MakeDialogButton("okButton", "OK", [&owner] { owner.Close(); });
    for (const auto& button : {termsButton, systemButton, okButton})
        AddChild(button);

    SizeChanged += [this, termsButton, systemButton, okButton] {
        PlaceBottomButtons(getContentRect(), {systemButton, termsButton}, m_style.PanelSpacing, *okButton);
        layoutHeader();
        layoutNotices();
        Redraw();
    };
}

Ptr<TextElement> VersionDialog::PanelWid::addText(StringRef text, float points)
{
    const auto element = GetFigure().AddNew<BitmapTextElement>();
    SetCaption(*element, FontManager::CreateDefaultFont(FontSize(points)), text, m_style.Base.ForeColor.Normal);
    return element;
}

void VersionDialog::PanelWid::addNotices()
{
    // The caption drops the extension, so "zlib.txt" is listed as "zlib", while the path is kept
    // whole for opening the file.
    for (const Path& file : getNoticeFiles())
        m_notices.push_back({file, addText(file.GetFileNameWithoutExtension(), NoticePoints)});

    MouseMove += [this](const MouseEventArg& event) { hoverNoticesAt(event.Position()); };
    MouseLeave += [this] { hoverNoticesAt({}); };
    Click += [this](const MouseEventArg& event) {
        const auto clicked = std::ranges::find_if(
            m_notices, [&](const Notice& notice) { return notice.rect.Contains(event.Position()); });
        if (clicked != m_notices.end())
            OpenWithShellOrTell(clicked->file.ToString());
    };
}

void VersionDialog::PanelWid::layoutHeader()
{
    const RectF content = getContentRect();
    const auto& logo = ImageResources::GetInstance().Logo;
    const SizeF bitmapSize = logo->GetSize().As<float>();
    const float logoWidth = content.width - 2 * LogoIndent;
    // Fills the content's width less an indent on each side and keeps the bitmap's proportions: a
    // content width of 480 gives a logo 420 wide, and a bitmap of 840 by 200 is then drawn 100
    // high.
    const RectF logoRect{
        content.x + LogoIndent, content.y, logoWidth, logoWidth * bitmapSize.height / bitmapSize.width};
    SetPicture(*m_logo, logo, logoRect);
    // The text's right end meets the logo's, so the position has to follow from the measured
    // width.
    m_version->SetPosition({logoRect.Right() - m_version->MeasureText().width, logoRect.Bottom() + VersionGap});

    float y = content.y + CopyrightOffset;
    m_copyright->SetPosition({content.x, y});
    y += m_copyright->MeasureText().height + LineGap;
    m_distributor->SetPosition({content.x, y});
    y += m_distributor->MeasureText().height + m_style.PanelPadding;
    m_noticesHeading->SetPosition({content.x, y});
}

void VersionDialog::PanelWid::layoutNotices()
{
    const float indent = 3 * m_style.PanelPadding;
    Vector2 position{indent, NoticesTop};
    for (Notice& notice : m_notices) {
        const SizeF size = notice.name->MeasureText();
        // Breaks the row before a name that would pass the right indent, trailing gap included. In
        // a panel 520 wide with an indent of 30 the limit is 490: a name 100 wide at x 385 would
        // reach 495, so it starts the next row at x 30, 15 lower.
        if (position.x + size.width + NoticeGap > GetWidth() - indent)
            position = {indent, position.y + NoticeLineHeight};
        notice.rect = RectF::FromSize(size).Translated(position);
        notice.name->SetPosition(position);
        position.x += size.width + NoticeGap;
    }
}

void VersionDialog::PanelWid::hoverNoticesAt(std::optional<Vector2> point)
{
    // Without a point, as when the mouse leaves, each mark is cleared; the test for it comes first
    // because an empty optional must not be read.
    for (Notice& notice : m_notices)
        notice.isHovered = point && notice.rect.Contains(*point);
    Redraw();
}

// Adds "Notices", the rectangle of each by its name.
Property::Value VersionDialog::PanelWid::Inspect() const
{
    auto properties = Widget::Inspect();
    for (const Notice& notice : m_notices)
        properties["Notices"][notice.name->GetText()] = notice.rect;
    return properties;
}

void VersionDialog::PanelWid::UpdateSkinElements()
{
    for (const Notice& notice : m_notices)
        notice.name->SetFillBrush(notice.isHovered ? m_style.EmphasisColor : m_style.Base.ForeColor.Normal);
}

VersionDialog::VersionDialog()
    : FixedDialog("VersionDialog", "バージョン情報")
{
    SetClientSize(ClientSize);
    SetMainWidget(MakePtr<PanelWid>(*this));
}

}
