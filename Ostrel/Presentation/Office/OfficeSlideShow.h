#pragma once

#include "Ostrel/Presentation/Office/Instance.h"
#include "Ostrel/Presentation/Office/ShowListener.h"
#include "Ostrel/Presentation/Office/VirtualDisplay.h"
#include "Ostrel/Presentation/PowerPointSlide.h"
#include "Ostrel/Presentation/SlideShow.h"

#include <com/sun/star/presentation/XSlideShowController.hpp>
#include <rtl/ref.hxx>
#include <thread>

namespace Ostrel::Office {

/// A show that LibreOffice plays full screen on a virtual display.
///
/// LibreOffice's own "next" does one of three things: it finishes what is running, starts an effect or changes the
/// slide. So it is used only when it must start an effect, slides are changed by number, and each step waits for its
/// report.
class OfficeSlideShow final : public SlideShow {
public:
    OfficeSlideShow(const Zorlin::Path& programFolder, const Zorlin::Path& file, Zorlin::SizeI size,
        const Zorlin::List<PowerPointSlide>& slides);
    ~OfficeSlideShow() override;

    const WindowHandle& GetWindow() const override { return m_display.GetWindow(); }
    bool IsActive() override { return m_office.IsRunning(); }
    int GetPosition() override;
    int GetClickIndex() override { return m_listener->GetClickIndex(GetPosition()); }
    void Click() override;
    void End() override { m_office.Kill(); }

private:
    struct Slide {
        bool isHidden;
        float transitionSeconds;
        int clickCount; ///< As the file has them.
        int playableClickCount; ///< Fewer when LibreOffice has dropped an effect that it does not know.
    };

    void watchSlides(const Zorlin::List<PowerPointSlide>& slides);
    void startOnBlackSlide();
    void enterFirstSlide();
    void enterSlideAfter(int position);
    void playClick(int position, int clickIndex);
    void await(Zorlin::StringRef step, float extraSeconds, const std::function<bool(const ShowProgress&)>& condition);

    VirtualDisplay m_display;
    Instance m_office;
    rtl::Reference<ShowListener> m_listener;
    Reference<css::presentation::XSlideShowController> m_controller;
    Zorlin::List<Slide> m_slides;
    std::jthread m_exitWatcher;
};

}
