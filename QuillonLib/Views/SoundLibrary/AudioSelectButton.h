#pragma once

#include "ZorlinGUI/Widgets/Widget.h"
#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

#include <memory>

namespace Quillon {

class AudioItem;

/// Shows which sound is assigned to something. At its Click the owner opens an AudioSelectPopup.
class AudioSelectButton : public Zorlin::GUI::Widget, public Zorlin::GUI::WidthScalableLayoutSupport {
public:
    AudioSelectButton();

    /// May be empty.
    const std::shared_ptr<AudioItem>& GetAudioItem() const { return m_item; }
    void SetAudioItem(std::shared_ptr<AudioItem> item);
    /// Shown in the error colour while there is no item.
    void SetErrorText(Zorlin::String text);

    /// The item's name, else the error text, else "---".
    Zorlin::String GetText() const override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    std::shared_ptr<AudioItem> m_item;
    Zorlin::String m_errorText;
};

}
