/*
 * Sends script blocks to the speech controller and follows each request by its id until an answer
 * or a refusal arrives. The set of pending ids, read together with a block's state and its latest
 * request id, tells whether that block still has an answer to come. Blocks without one can be
 * asked for again, or the wait can be ended with an error that draws on the last failure.
 */
#include "QuillonLib/Editor/VoicePredictor.h"

#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Editor/ProjectWalk.h"
#include "QuillonLib/Editor/SpeechLimits.h"
#include "QuillonLib/Editor/ThreadHandoff.h"
#include "QuillonLib/Speech/KanteloController.h"

namespace Quillon {

using namespace Zorlin;
using Ostrel::Kantelo::NarratorInfo;
using Property::Value;

VoicePredictor::VoicePredictor(ProjectEditor& editor, std::shared_ptr<KanteloController> controller)
    : m_editor(editor)
    , m_controller(std::move(controller))
{
}

List<NarratorInfo> VoicePredictor::Narrators() const
{
    if (m_controller)
        return m_controller->GetNarrators();
    ZORLIN_WARNING("Kantelo API is empty");
    return {};
}

NarratorInfo VoicePredictor::ResolveNarrator(const QlnScript& script) const
{
    if (!m_controller)
        ZORLIN_THROW(InvalidOperationException(QM_ERR_Editor_KanteloLost));
    if (m_controller->GetNarrators().IsEmpty())
        ZORLIN_THROW(InvalidOperationException(QM_ERR_Editor_KanteloHasNoVoice));
    // An unknown narrator name falls back to the first narrator, which is why an empty list is
    // refused above.
    return m_controller->FindNarrator(script.NarratorName).value_or(m_controller->GetNarrators().front());
}

void VoicePredictor::StartPredict(const ScriptPtr& script)
{
    if (TokenEditDepth > 0 || !m_controller || !script)
        return;
    try {
        request(script);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        m_lastError = exception.what();
    }
}

void VoicePredictor::request(const ScriptPtr& script)
{
    // Both callbacks hold the block by shared pointer, so it lives until they are gone, and both
    // pass through WhileAlive, so they do nothing once the editor has ended.
    const auto accept = [this, script](std::uint64_t id, const std::shared_ptr<const Value>& answer) {
        // Erased even when the answer turns out unusable: a block left in Requested then counts as
        // missing and can be asked for again.
        m_pendingRequests.erase(id);
        if (answer && answer->HasMember("itokens") && answer->HasMember("tokens"))
            script->UpdateTtsTokens(id, (*answer)["itokens"], (*answer)["tokens"], *answer);
    };
    const auto giveUp = [this, script](std::uint64_t id, const String& error, bool isTooLong) {
        m_pendingRequests.erase(id);
        m_lastError = error;
        // A late refusal of an older request must not mark a block that has been asked again
        // since. The blocks are refreshed only when the flag really changes.
        if (id == script->PredictRequestId && isTooLong != script->IsRefusedAsTooLong) {
            script->IsRefusedAsTooLong = isTooLong;
            m_editor.RefreshCurrentSlideBlocks();
        }
    };

    const std::uint64_t id = script->StartPrediction();
    m_controller->PredictAsync(id, script->Text, ResolveNarrator(*script), script->GeneralParams, script->EmotionParams,
        /*previousTokens=*/{}, script->TokensToValue(), WhileAlive(m_editor, accept), WhileAlive(m_editor, giveUp));
    // Registered only after the call has returned, so a request that throws leaves no id behind
    // that would be waited for in vain.
    m_pendingRequests.insert(id);
}

void VoicePredictor::StartPredictAll()
{
    for (const ScriptPtr& script : ListScripts(m_editor.GetProject()))
        StartPredict(script);
}

void VoicePredictor::RequestMissing()
{
    // Forgets the failures of earlier rounds, so that RequireAnswersToCome does not explain a new
    // problem with an old error.
    m_lastError.clear();
    for (const ScriptPtr& script : ListScripts(m_editor.GetProject())) {
        if (isMissing(*script))
            StartPredict(script);
    }
}

bool VoicePredictor::isMissing(const QlnScript& script) const
{
    // Requested alone does not mean that an answer is coming: if the block's latest id is 7 and 7
    // is no longer pending, that request has ended without a usable prediction.
    return script.PredictState == QlnPredictState::Outdated
        || (script.PredictState == QlnPredictState::Requested && !m_pendingRequests.contains(script.PredictRequestId));
}

bool VoicePredictor::IsComplete() const
{
    // Also true for a project without any script blocks.
    return std::ranges::all_of(ListScripts(m_editor.GetProject()),
        [](const ScriptPtr& script) { return script->PredictState == QlnPredictState::Predicted; });
}

void VoicePredictor::RequireAnswersToCome() const
{
    const auto lacksAnswer = [this](const ScriptPtr& script) { return isMissing(*script); };
    // One missing block is enough to go on to the errors, even while others still wait for their
    // answers.
    if (std::ranges::none_of(ListScripts(m_editor.GetProject()), lacksAnswer))
        return;
    if (!m_controller)
        ZORLIN_THROW(InvalidOperationException(QM_ERR_Editor_KanteloLost));
    // Refused for their length, they are the user's to split; no program is to blame.
    if (const String blocks = ExplainBlocksBeyondSpeechLimits(m_editor.GetProject()); !blocks.IsEmpty())
        ZORLIN_THROW(InvalidOperationException(blocks));
    ZORLIN_THROW(InvalidOperationException(ExplainSynthesisFailure(m_lastError)));
}

}
