#pragma once

#include "QuillonLib/Editor/EditorEvents.h"
#include "QuillonLib/Editor/TextSearchCondition.h"
#include "QuillonLib/Model/QlnScript.h"

#include <optional>

namespace Quillon {

class ProjectEditor;

/// Finds and replaces text in the narration. Highlights are only for showing: every operation searches afresh, which
/// costs no more than copying the texts to a worker would.
class TextSearch {
public:
    explicit TextSearch(ProjectEditor& editor);

    const TextSearchCondition& GetCondition() const { return m_condition; }
    void SetCondition(const TextSearchCondition& condition);
    void UpdateScriptHighlights(const ScriptPtr& script) const;
    /// Moves the highlights along when the search is limited to the current slide.
    void FollowCurrentSlide();

    bool FindNext();
    bool FindPrevious();
    bool ReplaceNext(Zorlin::StringRef replacement);
    int ReplaceAll(Zorlin::StringRef replacement);

private:
    /// Ordered as the project reads.
    struct Place {
        std::int64_t Slide = 0;
        int Line = 0;
        std::uint64_t Offset = 0;
        auto operator<=>(const Place&) const = default;
    };

    struct Match {
        Place Start;
        Place End;
    };

    bool isInRange(const QlnScript& script) const;
    std::vector<Match> findAll() const;
    Place getStartingPlace() const;
    std::optional<Match> findMatchAtCaret() const;
    void goTo(const Match& match);

    ProjectEditor& m_editor;
    TextSearchCondition m_condition;
};

}
