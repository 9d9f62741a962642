#pragma once

#include "Ostrel/Speech/NarratorInfo.h"
#include "QuillonLib/Editor/EditorEvents.h"

#include <set>

namespace Quillon {

class KanteloController;
class ProjectEditor;

/// Asks the speech program for the readings and timings of script blocks, and hands the answers to the blocks.
class VoicePredictor {
public:
    VoicePredictor(ProjectEditor& editor, std::shared_ptr<KanteloController> controller);

    Zorlin::List<Ostrel::Kantelo::NarratorInfo> Narrators() const;
    Ostrel::Kantelo::NarratorInfo ResolveNarrator(const QlnScript& script) const;

    /// Never throws: a request that cannot be made is logged.
    void StartPredict(const ScriptPtr& script);
    void StartPredictAll();
    /// Asks again for the blocks that have no prediction and wait for none.
    void RequestMissing();

    bool IsComplete() const;
    /// Throws Zorlin::InvalidOperationException, with the reason, when waiting cannot make the predictions complete.
    void RequireAnswersToCome() const;

    /// Above 0 no request starts.
    int TokenEditDepth = 0;

private:
    void request(const ScriptPtr& script);
    bool isMissing(const QlnScript& script) const;

    ProjectEditor& m_editor;
    const std::shared_ptr<KanteloController> m_controller;
    std::set<std::uint64_t> m_pendingRequests;
    Zorlin::String m_lastError;
};

}
