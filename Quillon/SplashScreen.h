#pragma once

#include "ZorlinCore/Threads/ProgressInfo.h"
#include "ZorlinGUI/Frames/FramelessWindow.h"

namespace Zorlin {
class MutableTextElement;
}

namespace Zorlin::GUI {
class ProgressBar;
}

namespace Quillon {

/// Shows the product's picture and the progress of the start-up sequence, and reports its failure.
class SplashScreen final : public Zorlin::GUI::FramelessWindow {
public:
    static constexpr int Succeeded = 1;
    /// The user has been told.
    static constexpr int Failed = -1;

    SplashScreen();

    /// Runs the start-up sequence on the thread pool and a message loop here. Returns when the splash has closed and
    /// `onDone` has got the result.
    void Start(std::function<void(int)> onDone);

    /// Adds "Message", the progress text.
    Zorlin::Property::Value Inspect() const override;
    void CreateSkinElements() override { }
    void UpdateSkinElements() override;

private:
    void addImage(Widget& content);
    void addProgressText(Widget& content);
    void layOutProgressBar();
    void showProgress();
    void finish(const std::optional<Zorlin::String>& error);

    Zorlin::Ptr<Zorlin::MutableTextElement> m_progressText;
    Zorlin::Ptr<Zorlin::GUI::ProgressBar> m_progressBar;
    Zorlin::ProgressInfo m_progress;
};

}
