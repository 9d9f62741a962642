#include "QuillonLib/Speech/KanteloController.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <optional>

namespace Quillon {

using namespace Ostrel::Kantelo;
using namespace Zorlin;
using Property::Value;

namespace {

constexpr float Percent = 100;

Value ToFactors(const Value& percentages)
{
    Value factors;
    for (const auto& [key, percentage] : percentages.AsObject())
        factors[key] = percentage.ToFloat() / Percent;
    return factors;
}

Value KeepKnownEmotions(const Value& emotions, const NarratorInfo& narrator)
{
    Value known;
    for (const EmotionInfo& emotion : narrator.Emotions) {
        if (const Value* weight = emotions.FindMember(emotion.Key))
            known[emotion.Key] = *weight;
    }
    return known;
}

}

void KanteloController::StartKantelo()
{
    const std::lock_guard lock(m_callMutex);
    m_client = std::make_shared<KanteloAPI>();
    m_narrators.clear();
    m_leftOutVoices.clear();
    m_state = KanteloState::StartFailed;
    try {
        m_client->Connect();
        // Also when none is left, since they may be why.
        m_leftOutVoices = m_client->GetLeftOutVoices();
        m_narrators = m_client->GetNarrators();
        m_state = KanteloState::Running;
    } catch (const KanteloNotAnsweringException&) {
        m_state = KanteloState::NotAnswering;
        throw;
    } catch (const KanteloTooFewFilesException&) {
        m_state = KanteloState::TooFewFiles;
        throw;
    } catch (const StartKanteloFailedException&) {
        throw;
    } catch (const InvalidKanteloVersionException&) {
        m_state = KanteloState::InvalidVersion;
        throw;
    } catch (const KanteloNoVoiceException&) {
        m_state = KanteloState::NoVoice;
        throw;
    } catch (const std::exception& exception) {
        ZORLIN_THROW(StartKanteloFailedException(exception.what()));
    }
}

std::optional<NarratorInfo> KanteloController::FindNarrator(StringRef name) const
{
    for (const NarratorInfo& narrator : m_narrators) {
        if (narrator.Name == name)
            return narrator;
    }
    return std::nullopt;
}

void KanteloController::PredictAsync(std::uint64_t requestId, StringRef text, const NarratorInfo& narrator,
    const Value& generalParams, const Value& emotionParams, const Value&, const Value& editTokens,
    PredictCompletion completion, PredictFailure failure)
{
    if (!m_client)
        ZORLIN_THROW(std::bad_weak_ptr());

    // Opening a project asks for every block at once, and the requests wait their turn. A block's edits in their
    // value form take some ten times their JSON text, and a long script's would take gigabytes, so each waits as the
    // text that the client would send.
    const Value value = Value::CreateObject({{"text", text}, {"narrator", narrator.Name}, {"edit", editTokens},
        {"params", ToFactors(generalParams)}, {"emotions", ToFactors(KeepKnownEmotions(emotionParams, narrator))}});
    String request = value.ToJsonString();

    ThreadPool::Spawn([weak = weak_from_this(), requestId, request = std::move(request),
                          completion = std::move(completion), failure = std::move(failure)]() mutable {
        std::shared_ptr<KanteloController> self;
        // So too the answer, while it waits for the GUI thread, which a busy machine holds up.
        std::optional<String> answer;
        String error;
        bool isTooLong = false;
        try {
            self = std::shared_ptr(weak);
            answer = self->predict(Value::ParseJson(request))->ToJsonString();
        } catch (const KanteloTooLongException& exception) {
            error = exception.what();
            isTooLong = true;
        } catch (const std::exception& exception) {
            Logger::LogException(exception, "PredictAsync", __FILE__, __LINE__);
            error = exception.what();
        }
        // The callables and the narrators' icons belong to the GUI thread, so they must be released there.
        GuiThread::Post([self = std::move(self), requestId, answer, error, isTooLong,
                            completion = std::move(completion), failure = std::move(failure)] {
            if (answer)
                completion(requestId, std::make_shared<Value>(Value::ParseJson(*answer)));
            else if (failure)
                failure(requestId, error, isTooLong);
        });
    });
}

std::shared_ptr<StreamResult> KanteloController::SynthesizeAsync(Value request)
{
    const std::lock_guard lock(m_callMutex);
    if (!m_client)
        ZORLIN_THROW(InvalidOperationException("kantelo is not started"));
    return m_client->SynthesizeAsync(std::move(request));
}

std::shared_ptr<StreamResult> KanteloController::Synthesize(Value request)
{
    auto result = SynthesizeAsync(std::move(request));
    result->WaitUntilFinished();
    return result;
}

int KanteloController::CountClients()
{
    // A prediction may hold the program until its own time runs out. The window that asks is closing, and asks as if
    // alone rather than wait for it.
    std::unique_lock lock(m_callMutex, KanteloAPI::StartTimeout);
    if (!lock.owns_lock())
        ZORLIN_THROW(KanteloNotAnsweringException("kantelo is busy with another request"));
    if (!m_client)
        ZORLIN_THROW(InvalidOperationException("kantelo is not started"));
    return m_client->CountClients();
}

bool KanteloController::EndKantelo()
{
    std::unique_lock lock(m_callMutex, KanteloAPI::StartTimeout);
    if (!lock.owns_lock()) {
        ZORLIN_WARNING("kantelo is busy with another request, and is left to end after its last client");
        return false;
    }
    return !m_client || m_client->EndKantelo();
}

std::shared_ptr<Value> KanteloController::predict(const Value& request)
{
    const std::lock_guard lock(m_callMutex);
    auto answer = std::make_shared<Value>(m_client->Predict(request));
    for (const char* key : {"narrator", "params", "emotions"})
        (*answer)[key] = request[key];
    return answer;
}

}
