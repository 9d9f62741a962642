#pragma once

#include "QuillonLib/Views/Common/EditorPanelBase.h"

namespace Quillon {

class AudioItem;
class AudioItemSelectBox;

/// The library of sound effects. Its selection follows the block at the caret, and a double click assigns a sound to
/// that block.
class SELibPanel final : public EditorPanelBase {
public:
    static constexpr Zorlin::StringRef PanelId = "SELibPanel";

    explicit SELibPanel(std::shared_ptr<ProjectEditor> editor);

    Zorlin::StringRef GetPanelId() const override { return PanelId; }

private:
    void addPickerHandlers();
    void listenToEditor();
    void applyItem(const std::shared_ptr<AudioItem>& item);
    std::shared_ptr<AudioItem> findCurrentItem() const;
    void updateItemSelection();

    Zorlin::Ptr<AudioItemSelectBox> m_picker;
};

}
