/*
 * Keeps one narrator selector for each speech block in view, keyed by the block and not by the
 * line number, so a selector stays with its block when lines move. Update places and refreshes the
 * selectors, and a choice by the user goes back to the project through ScriptEdits.
 */
#include "QuillonLib/Views/ScriptEditor/LineNarratorSelectors.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/ScriptEditor/ScriptEdits.h"

namespace Quillon {

using namespace Zorlin;

namespace {

constexpr float MutedOpacity = 0.3f;

/// The empty narrator for a name that the speech program does not offer.
NarratorSelector::NarratorInfo findNarrator(StringRef name)
{
    const auto& controller = QuillonApplication::GetInstance().SpeechController;
    return (controller ? controller->FindNarrator(name) : std::nullopt).value_or(NarratorSelector::NarratorInfo());
}

}

LineNarratorSelectors::LineNarratorSelectors(GUI::Widget& parent, std::weak_ptr<ProjectEditor> editor)
    : m_parent(parent)
    , m_editor(std::move(editor))
{
}

void LineNarratorSelectors::Update(const ScriptLineList& lines, ScriptLineList::Span inView, float scrollOffset)
{
    const float left = GetQuillonGUIStyle()->ScriptEditorMetrics.SelectorLeft;
    auto unused = std::exchange(m_selectors, {});
    for (int index = inView.first; index < inView.end; ++index) {
        const TextLine& line = lines.GetLine(index);
        const ScriptPtr& script = line.GetScript();
        if (script->BlockType != QlnScriptBlockType::Speech)
            continue;
        const auto kept = unused.extract(script);
        const auto& selector = m_selectors[script] = kept ? kept.mapped() : createSelector(script);
        // Truncated to a whole coordinate: a line at 40.5 with an offset of -12.2 puts the
        // selector at 28.
        selector->SetPosition({left, std::trunc(line.GetBounds().y + scrollOffset)});
        // This must not count as a choice by the user, or a name that the speech program does not
        // offer would be overwritten by the empty narrator.
        selector->SetNarrator(findNarrator(script->NarratorName), false);
        selector->SetOpacity(script->Mute ? MutedOpacity : 1);
    }
    for (const auto& [script, selector] : unused)
        m_parent.RemoveChild(selector);
}

Ptr<NarratorSelector> LineNarratorSelectors::createSelector(const ScriptPtr& script)
{
    auto selector = m_parent.AddNewChild<NarratorSelector>("narratorSelector");
    // An open popup keeps its selector alive, possibly for longer than the line or the script editor.
    selector->NarratorChanged += [weakEditor = m_editor, script, &self = *selector](bool byUser) {
        const auto editor = weakEditor.lock();
        const SlidePtr slide = script->Owner.lock();
        if (byUser && editor && slide)
            ScriptEdits(*editor, slide).ChangeNarrator(script, String(self.GetNarrator().Name));
    };
    return selector;
}

}
