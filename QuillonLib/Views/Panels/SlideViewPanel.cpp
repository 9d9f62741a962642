/*
 * Shows the latest preview frame, fitted into the panel, and stacks clickable warnings over it.
 * When the caret's block or its duration changes, the panel asks the editor for another preview
 * time, and the picture arrives later through PreviewFrameUpdated. Frames are copied into one
 * bitmap that is reused, while UpdateSkinElements works out where it is drawn. The list of
 * warnings is rebuilt from the editor's state, but laid out again only if it differs.
 */
#include "QuillonLib/Views/Panels/SlideViewPanel.h"

#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnSlide.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Common/NamedAction.h"
#include "QuillonLib/Views/Panels/PanelParts.h"
#include "ZorlinCore/Graphics/AspectFit.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

// Gives m_picture a bitmap from the start, so that UpdateSkinElements has a size to fit before any
// frame has come.
constexpr SizeI SizeBeforeFirstPicture{64, 64};
constexpr Vector2 FirstWarningPosition{8, 8};

// No slide, or a slide without a PptSlide, counts as having no media.
bool HasMedia(const SlidePtr& slide)
{
    return slide && slide->PptSlide && std::ranges::any_of(slide->PptSlide->Shapes, &PptObjects::PptShape::IsMedia);
}

}

SlideViewPanel::SlideViewPanel(std::shared_ptr<ProjectEditor> editor)
    : EditorPanelBase(std::move(editor))
    , m_picture(MakePtr<DrawableBitmap>(MakePtr<Bitmap32>(SizeBeforeFirstPicture)))
    , m_noVideoWarning(MakePtr<WarningMessageBox>("プレビュー動画未使用", [this] { offerPreviewVideo(); }))
    , m_mediaWarning(MakePtr<WarningMessageBox>("音声・動画があります", [this] { explainMediaSlides(); }))
{
    SetName(PanelId);
    m_image->SetVisible(false);
    addPointerHandlers();
    listenToEditor();
    updatePreviewTime();
    updateWarningList();
    // PreviewFrameUpdated tells only of later frames, so one that is already there has to be
    // fetched.
    if (const auto picture = m_editor->LastPreviewImage())
        showPreviewImage(*picture);
}

void SlideViewPanel::addPointerHandlers()
{
    MouseMove += [this](const MouseEventArg& event) { hoverWarningsAt(event.Position()); };
    MouseLeave += [this] {
        for (const auto& warning : m_warnings)
            warning->SetHovered(false);
    };
    Click += [this](const MouseEventArg& event) {
        // Pictures keep arriving while an action's message box is open, and renew the list.
        for (const auto& warning : List(m_warnings)) {
            if (warning->GetRect().Contains(event.Position()))
                warning->RunAction();
        }
    };
}

void SlideViewPanel::listenToEditor()
{
    listen(m_editor->PreviewVideoUpdated, [this] {
        updatePreviewTime();
        updateWarningList();
    });
    listen(m_editor->PptSlidesReloaded, [this] { updateWarningList(); });
    listen(m_editor->CurrentScriptChanged, [this] { updatePreviewTime(); });
    listen(m_editor->ScriptDurationChanged, [this] { updatePreviewTime(); });
    // The media warning depends on the current slide, and the panel has no listener of its own for
    // that, so a new frame checks the warnings too.
    listen(m_editor->PreviewFrameUpdated, [this](const Bitmap32& picture, double) {
        showPreviewImage(picture);
        updateWarningList();
    });
}

void SlideViewPanel::updatePreviewTime()
{
    // During playback the preview time moves on its own, and setting it here would make it jump.
    if (m_editor->IsPreviewPlaying())
        return;
    // Shows the slide as it looks when the block ends: a start of 4 and a duration of 2.5 give
    // 6.5. Without a block at the caret the time stays as it is.
    if (const ScriptPtr script = GetCaretScript(m_editor->CurrentSlide()))
        m_editor->SetSlidePreviewTime(script->StartTime + script->EstimatedDuration());
}

void SlideViewPanel::showPreviewImage(const Bitmap32& picture)
{
    // The bitmap that is on display is overwritten in place, so this must not run beside the
    // drawing.
    RequireGuiThread();
    Bitmap32& bitmap = *m_picture->GetBitmap();
    // The size comes from the preview video, or from the last slide image if there is no video,
    // and not from the incoming picture. It must be set before the copy.
    bitmap.Resize(m_editor->GetPreviewVideoSize().value_or(m_editor->GetLastSlideImageSize()));
    bitmap.CopyBitmap(picture, {});
    // The DrawableBitmap stays the same object while its pixels change, so it has to be told.
    m_picture->Invalidate();
    m_image->SetVisible(!bitmap.GetSize().IsEmpty());
    Redraw();
}

void SlideViewPanel::updateWarningList()
{
    List<Ptr<WarningMessageBox>> warnings;
    if (!m_editor->GetPreviewVideoSize())
        warnings.Add(m_noVideoWarning);
    if (HasMedia(m_editor->CurrentSlide()))
        warnings.Add(m_mediaWarning);
    // This runs for each frame. Leaving an equal list alone keeps the hover state, which the
    // layout would reset.
    if (warnings == m_warnings)
        return;
    m_warnings = std::move(warnings);
    layoutWarningList();
}

void SlideViewPanel::layoutWarningList()
{
    m_warningGroup->Clear();
    Vector2 position = FirstWarningPosition;
    for (const auto& warning : m_warnings) {
        m_warningGroup->Add(warning->GetFigure());
        // The warnings may have moved away from under the pointer, so the highlight waits for the
        // next mouse move.
        warning->SetHovered(false);
        warning->Place(position);
        // Each warning starts where the one above ends: if the first reaches from 8 to 40, the
        // second begins at 40.
        position.y = warning->GetRect().Bottom();
    }
    Redraw();
}

void SlideViewPanel::hoverWarningsAt(Vector2 point)
{
    bool isOverWarning = false;
    // Goes through the whole list without stopping at a hit, so that a warning the pointer has
    // just left loses its highlight.
    for (const auto& warning : m_warnings) {
        const bool isHovered = warning->GetRect().Contains(point);
        warning->SetHovered(isHovered);
        isOverWarning |= isHovered;
    }
    SetCursor(MouseCursor::GetSystemCursor(isOverWarning ? MouseCursor::Kind::Hand : MouseCursor::Kind::Arrow));
    Redraw();
}

void SlideViewPanel::offerPreviewVideo() const
{
    const auto answer = Application::ShowMessageBox(GetOwnerFrame(),
        "現在、プレビュー動画が使用されていません。"
        "プレビュー動画を使用すると、プレビュー再生中にアニメーションが再現されるようになります。"
        "プレビュー動画を録画しますか？この処理には時間がかかります。",
        ProductTitle, MessageBoxIcon::Question, MessageBoxButtons::YesNo);
    // Any other answer leaves everything as it was. The recording is started by its action name,
    // so the panel does not depend on the code behind it.
    if (answer == MessageBoxResult::Yes)
        RunNamedAction(*this, "CapturePptSlide");
}

void SlideViewPanel::explainMediaSlides() const
{
    Application::ShowMessageBox(GetOwnerFrame(),
        "このスライドでは音声や動画が使用されています。Sprevikでは、音声・動画付きのスライドの利用は非推奨です。"
        "プレビュー再生やプレゼンテーションの録画が正しく動作しない可能性があります。",
        ProductTitle, MessageBoxIcon::Information);
}

void SlideViewPanel::UpdateSkinElements()
{
    EditorPanelBase::UpdateSkinElements();
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    // A negative inflation leaves the padding free on all sides. The picture keeps its shape
    // within the rest: 16:9 in an area of 400 by 400 becomes 400 by 225. The frame gets the same
    // rectangle and so follows the picture, not the panel.
    const RectF target
        = FitRectKeepingAspect(GetClientRect().Inflated(-style.PanelPadding), m_picture->GetSize().As<float>());
    m_image->SetWholeBitmap(m_picture);
    m_image->SetRect(target);
    SetBox(*m_frame, target, Color::Transparent());
    SetOutline(*m_frame, 1, style.SlideItemColor.Normal);
    for (const auto& warning : m_warnings)
        warning->UpdateVisual();
}

}
