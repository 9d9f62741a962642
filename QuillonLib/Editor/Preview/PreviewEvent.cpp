/*
 * Carries out a preview's events through PreviewOperator. Sound effects and music take one call,
 * with the volume turned into a gain, while a voice takes three steps: Prepare requests it,
 * IsReady polls its stream, and Start plays it. A failed request leaves its reason in m_error,
 * which IsReady throws.
 */
#include "QuillonLib/Editor/Preview/PreviewEvent.h"

#include "Ostrel/Speech/StreamResult.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Sounds/Volume.h"

namespace Quillon {

using namespace Zorlin;
using Ostrel::Kantelo::StreamResult;

namespace {

// A voice with no more than this left may end without samples: 3 seconds joined at 2.995 leaves
// 0.005 and passes, but joined at 1 it leaves 2 and throws.
constexpr double NegligibleSeconds = 0.01;

[[noreturn]] void ThrowSynthesisFailed(const String& reason)
{
    ZORLIN_THROW(InvalidOperationException(ExplainSynthesisFailure(reason)));
}

}

PreviewPlaySEEvent::PreviewPlaySEEvent(double startTime, std::shared_ptr<AudioItem> item, float volume)
    : PreviewEvent(startTime, item->GetPlayedDuration() < 0 ? NominalDuration : item->GetPlayedDuration())
    , m_item(std::move(item))
    , m_volume(volume)
{
}

void PreviewPlaySEEvent::Start(PreviewOperator& previewOperator, double)
{
    previewOperator.PlaySE(m_item, VolumeToGain(m_volume));
}

PreviewPlayVoiceEvent::PreviewPlayVoiceEvent(double startTime, double duration, Property::Value request)
    : PreviewEvent(startTime, duration)
    , m_request(std::move(request))
{
}

void PreviewPlayVoiceEvent::request(PreviewOperator& previewOperator, double now)
{
    // A voice starting at 10 and joined at 12.5 is requested from 2.5; one prepared early, at 8,
    // from 0.
    m_offset = std::max(0.0, now - m_startTime);
    try {
        m_voice = previewOperator.SynthesizeVoice(m_request, m_offset);
        if (!m_voice)
            m_error = QM_ERR_Editor_KanteloLost;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        m_error = exception.what();
    }
}

void PreviewPlayVoiceEvent::Prepare(PreviewOperator& previewOperator, double now)
{
    // The player calls this at every poll, so neither a voice nor an error may lead to another
    // request.
    if (!m_voice && m_error.IsEmpty())
        request(previewOperator, now);
}

bool PreviewPlayVoiceEvent::IsReady() const
{
    if (!m_voice) {
        if (!m_error.IsEmpty())
            ThrowSynthesisFailed(m_error);
        return false;
    }
    // The state first: samples may still arrive between the two looks, but none after the end.
    const StreamResult::State state = m_voice->GetState();
    // The first samples are enough, while the rest are still being synthesised.
    if (m_voice->GetSampleCount() > 0)
        return true;
    if (state == StreamResult::State::Running)
        return false;
    // A line of signs alone, or one that is joined at its very end, rightly has no samples.
    if (state == StreamResult::State::Failed || m_duration - m_offset > NegligibleSeconds)
        ThrowSynthesisFailed(m_voice->GetError());
    return true;
}

void PreviewPlayVoiceEvent::Start(PreviewOperator& previewOperator, double now)
{
    // Unlike Prepare, this ignores m_error, so a failed request gets one more try, from the time
    // reached by now.
    if (!m_voice)
        request(previewOperator, now);
    // An exception leaving here would end the whole preview in PreviewPlayer::play, so it is
    // logged and the timeline goes on.
    try {
        if (m_voice)
            previewOperator.PlayVoice(m_voice);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

PreviewStartBgmEvent::PreviewStartBgmEvent(double startTime, Path file, float volume)
    : PreviewBgmEvent(startTime)
    , m_file(std::move(file))
    , m_volume(volume)
{
}

void PreviewStartBgmEvent::Start(PreviewOperator& previewOperator, double)
{
    previewOperator.StartBGM(m_file, VolumeToGain(m_volume));
}

}
