/*
 * Keeps one picture and two prepared warnings, and shows what the editor's events call for. New
 * frames replace the pixels of the picture, while the warnings are picked from the two according
 * to the preview video and the current slide.
 */
#pragma once

#include "QuillonLib/Views/Common/EditorPanelBase.h"
#include "QuillonLib/Views/Panels/WarningMessageBox.h"
#include "ZorlinCore/Graphics/BitmapElement.h"

namespace Quillon {

/// The picture of the current slide at the caret's block, or wherever the preview is, with warnings over it.
class SlideViewPanel final : public EditorPanelBase {
public:
    static constexpr Zorlin::StringRef PanelId = "SlideViewPanel";

    explicit SlideViewPanel(std::shared_ptr<ProjectEditor> editor);

    /// From top to bottom.
    const Zorlin::List<Zorlin::Ptr<WarningMessageBox>>& GetWarnings() const { return m_warnings; }

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
    void UpdateSkinElements() override;

private:
    void addPointerHandlers();
    void listenToEditor();
    void updatePreviewTime();
    void showPreviewImage(const Zorlin::Bitmap32& picture);

    void updateWarningList();
    void layoutWarningList();
    void hoverWarningsAt(Zorlin::Vector2 point);
    void offerPreviewVideo() const;
    void explainMediaSlides() const;

    // Never null: the constructor gives it a blank bitmap, and frames are copied into that.
    Zorlin::Ptr<Zorlin::DrawableBitmap> m_picture;
    Zorlin::Ptr<Zorlin::BitmapElement> m_image = GetFigure().AddNew<Zorlin::BitmapElement>("Image");
    Zorlin::Ptr<Zorlin::RectElement> m_frame = GetFigure().AddNew<Zorlin::RectElement>("Frame");
    // Declared after the image and the frame, because the elements join the figure in this order
    // and the warnings belong on top.
    Zorlin::Ptr<Zorlin::GroupElement> m_warningGroup = GetFigure().AddNew<Zorlin::GroupElement>("Warnings");
    // Both warnings live as long as the panel, which their actions point back to. Only those that
    // are also in m_warnings are shown and can be clicked.
    Zorlin::Ptr<WarningMessageBox> m_noVideoWarning;
    Zorlin::Ptr<WarningMessageBox> m_mediaWarning;
    Zorlin::List<Zorlin::Ptr<WarningMessageBox>> m_warnings;
};

}
