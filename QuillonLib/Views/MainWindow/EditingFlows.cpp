/*
 * Carries out the commands that move between slides, mute scripts and start playback. Each play
 * command goes through prepareToPlay first, which returns no editor when there is none or a check
 * fails, and then nothing is played. Start times are read only after it has called
 * UpdateSlideTimes.
 */
#include "QuillonLib/Views/MainWindow/EditingFlows.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"

namespace Quillon {

namespace {

void playFromCaret(ProjectEditor& editor, const QlnSlide& slide)
{
    const auto [column, line] = slide.GetCaret();
    if (!slide.Scripts.IsValidIndex(line))
        return;
    const QlnScript& script = *slide.Scripts[line];
    // Adds up to a time in the whole presentation: a slide at 10, a script at 2 within it and a
    // character at 0.5 within that give 12.5.
    editor.PlayAll(slide.StartTime + script.StartTime + script.GetCharTimeRange(column));
}

void playSelection(ProjectEditor& editor, const SlidePtr& slide)
{
    const auto start = slide->SelectStart;
    const auto end = slide->SelectEnd;
    if (!slide->Scripts.IsValidIndex(start.y) || !slide->Scripts.IsValidIndex(end.y))
        return;
    const QlnScript& first = *slide->Scripts[start.y];
    const QlnScript& last = *slide->Scripts[end.y];
    // Unlike PlayAll, this gets the slide along with times counted from that slide's start, so its
    // StartTime is not added.
    editor.PlaySlide(
        slide, first.StartTime + first.GetCharTimeRange(start.x), last.StartTime + last.GetCharTime(end.x));
}

}

void EditingFlows::MoveSlide(int offset)
{
    const auto project = CurrentProject();
    if (!project)
        return;
    // The sum is signed, so that going back from slide 0 gives -1, which is no valid index and
    // changes nothing.
    if (const auto index = static_cast<int>(project->GetCurrentSlideIndex()) + offset;
        project->Slides.IsValidIndex(index))
        project->SetCurrentSlideIndex(index);
}

void EditingFlows::ToggleScriptMute()
{
    const auto editor = CurrentEditor();
    const auto slide = editor ? editor->CurrentSlide() : nullptr;
    if (!slide)
        return;

    const QlnScriptList scripts = slide->GetActiveScripts();
    const bool areAllMuted = std::ranges::all_of(
        scripts, [](const ScriptPtr& script) { return script->Mute && script->Text != QlnScript::ClickMarker; });
    editor->BeginEditGroup();
    for (const ScriptPtr& script : scripts)
        editor->SetScriptMute(script, !areAllMuted);
}

EditingFlows::EditorPtr EditingFlows::prepareToPlay() const
{
    auto editor = CurrentEditor();
    // The checks run in this order and stop at the first that fails, before any audio is loaded.
    if (!editor || !checkClickCountErrors() || !checkSpeechLimits())
        return nullptr;
    editor->LoadAllAudioSE();
    editor->UpdateSlideTimes();
    return editor;
}

void EditingFlows::PlayAtCaret() const
{
    const auto editor = prepareToPlay();
    const auto slide = editor ? editor->CurrentSlide() : nullptr;
    if (!slide)
        return;
    // A selection takes precedence over the caret and also sets where playback ends; from the
    // caret only a start is given.
    if (slide->HasSelection())
        playSelection(*editor, slide);
    else
        playFromCaret(*editor, *slide);
}

void EditingFlows::PlaySlide() const
{
    if (const auto editor = prepareToPlay(); editor && editor->CurrentSlide())
        editor->PlayAll(editor->CurrentSlide()->StartTime);
}

void EditingFlows::PlayAll() const
{
    if (const auto editor = prepareToPlay())
        editor->PlayAll(0);
}

}
