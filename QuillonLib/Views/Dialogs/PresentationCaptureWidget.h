/*
 * Bundles the parts into one widget that its owner drives from outside, through the widget's text
 * and the two getters.
 */
#pragma once

#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/ProgressBar.h"

namespace Quillon {

/// The text, the progress bar and the cancel button of a running recording.
class PresentationCaptureWidget : public Zorlin::GUI::Widget {
public:
    explicit PresentationCaptureWidget(Zorlin::StringRef buttonLabel);

    Zorlin::GUI::ProgressBar& GetProgressBar() const { return *m_progressBar; }
    Zorlin::GUI::Button& GetCancelButton() const { return *m_cancelButton; }

    void UpdateSkinElements() override;

private:
    void layoutChildren();

    // The three parts are made once in the constructor and never replaced, so the getters can
    // dereference them directly.
    const Zorlin::Ptr<Zorlin::MutableTextElement> m_textElement;
    const Zorlin::Ptr<Zorlin::GUI::ProgressBar> m_progressBar;
    const Zorlin::Ptr<Zorlin::GUI::Button> m_cancelButton;
};

}
