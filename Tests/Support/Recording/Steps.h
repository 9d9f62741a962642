/*
 * Builds the steps of a recording script as shared pointers, so that a test can keep a step and
 * look at it after it has been played. Most go through Make, which fills in a fixed slide name and
 * label, and then set the fields special to their kind. AutoCaptureOperationCall carries a
 * function instead, which runs when a visitor reaches the step.
 */
#pragma once

#include "Ostrel/Sound/MediaTime.h"
#include "QuillonLib/Model/AutoCaptureOperation.h"

#include <functional>
#include <vector>

// Short ways to write the script of a recording.
namespace Testing::Steps {

using namespace Quillon;

// Step is named by the caller and type is the log type; a step without a length of its own gets 0
// seconds.
template <typename Step>
std::shared_ptr<Step> Make(QlnVideoLogType type, double seconds = 0)
{
    return std::make_shared<Step>("Slide", type, "label", seconds);
}

inline auto Click(QlnVideoLogType type = QlnVideoLogType::NextEffect)
{
    return Make<AutoCaptureOperationClick>(type);
}

inline auto Wait(double seconds)
{
    return Make<AutoCaptureOperationWait>(QlnVideoLogType::EndEffect, seconds);
}

inline auto Voice(std::vector<float> samples, double seconds)
{
    auto step = Make<AutoCaptureOperationPlayVoice>(QlnVideoLogType::EndEffect, seconds);
    step->Samples = std::make_shared<Zorlin::List<float>>(std::move(samples));
    return step;
}

inline auto Effect(std::shared_ptr<AudioItem> item, double seconds = 0)
{
    auto step = Make<AutoCaptureOperationPlaySE>(QlnVideoLogType::SE, seconds);
    step->Item = std::move(item);
    return step;
}

inline auto StartMusic(std::shared_ptr<AudioItem> item, float delay = 0)
{
    auto step = Make<AutoCaptureOperationStartBgm>(QlnVideoLogType::BGM);
    step->Item = std::move(item);
    // The delay has a field of its own; the step's seconds stay 0.
    step->Delay = delay;
    return step;
}

inline auto FadeMusic(double seconds, float rate)
{
    auto step = Make<AutoCaptureOperationBgmGradient>(QlnVideoLogType::BGM, seconds);
    step->Rate = rate;
    return step;
}

inline auto StopMusic()
{
    return Make<AutoCaptureOperationStopBgm>(QlnVideoLogType::BGM);
}

inline auto Index(int slide)
{
    auto step = Make<AutoCaptureOperationIndex>(QlnVideoLogType::Title);
    step->Index = slide;
    return step;
}

// Does what a test has to do at a set point of the script, on the thread that plays it: the next step begins only once
// it is done, however busy the machine is. The recorder plays nothing for it.
class AutoCaptureOperationCall final : public AutoCaptureOperation {
public:
    explicit AutoCaptureOperationCall(std::function<void()> call)
        : AutoCaptureOperation("Slide", QlnVideoLogType::EndEffect, "label")
        , m_call(std::move(call))
    {
    }

    Zorlin::String GetName() const override { return "Call"; }
    void Accept(AutoCaptureOperationVisitor&) override
    {
        m_call();
        // The time is taken after the call: one that begins at 1000 ms and takes 200 ms is stamped
        // 1200 or a little later.
        Timestamp = Ostrel::ToMilliseconds(Ostrel::MediaNow());
    }

private:
    std::function<void()> m_call;
};

inline auto Call(std::function<void()> call)
{
    // Goes past Make, since this constructor takes the function alone and sets the slide, type and
    // label itself.
    return std::make_shared<AutoCaptureOperationCall>(std::move(call));
}

inline auto Check(int slide, int click)
{
    auto step = Make<AutoCaptureOperationCheckPostion>(QlnVideoLogType::Check);
    step->Slide = slide;
    step->ClickIndex = click;
    return step;
}

}
