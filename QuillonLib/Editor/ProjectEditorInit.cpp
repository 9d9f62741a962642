// How the editor reacts to each change that the model reports.

#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Editor/ProjectWalk.h"
#include "QuillonLib/Editor/TextSearch.h"
#include "QuillonLib/Editor/ThreadHandoff.h"
#include "QuillonLib/Editor/VoicePredictor.h"
#include "QuillonLib/Model/QlnNotifiers.h"
#include "ZorlinCore/Threads/GuiThread.h"

namespace Quillon {

using namespace Zorlin;

namespace {

// Has the steps run in order for each notification. Every step gets the notification's arguments.
template <typename Notifier, typename... Steps>
void On(NotifyReceiver& receiver, Steps... steps)
{
    receiver.CreateNotifier<Notifier>()->AddCallback([steps...](const auto&... arguments) {
        RequireGuiThread();
        (steps(arguments...), ...);
    });
}

template <typename... Arguments>
auto Fire(const EventListener<Arguments...>& event)
{
    return [&event](const Arguments&... arguments) { event.Fire(arguments...); };
}

auto Fire(const EventListener<>& event)
{
    return [&event](const auto&...) { event.Fire(); };
}

// Re-times the slide that is the sender or owns it, if there still is one.
struct RetimeSlide {
    void operator()(const SlidePtr& slide, std::int64_t /*line*/ = 0) const
    {
        if (slide)
            slide->UpdateTimestamps();
    }

    template <typename Owned>
    void operator()(const std::shared_ptr<Owned>& owned) const
    {
        if (owned)
            (*this)(owned->Owner.lock());
    }
};

// Removing a sound is no use of one.
void RememberEffect(const std::shared_ptr<QlnSeBase>& effect)
{
    if (!effect->AudioItem.IsEmpty())
        EditorHost::Get().GetPreferences().AddRecentSeItems(effect->AudioItem);
}

void RememberMusic(const SlidePtr& slide)
{
    if (!slide->BgmItem.IsEmpty())
        EditorHost::Get().GetPreferences().AddRecentBgmItems(slide->BgmItem);
}

void WatchHistory(ProjectEditor& editor)
{
    CommandManager& history = editor.GetCommandManager();
    for (Event<>* change : {&history.OnPerform, &history.OnUndo, &history.OnRedo}) {
        *change += [&editor] {
            editor.RequestPreviewStop();
            editor.CommandExecuted.Fire();
        };
    }
}

// The one change that any thread may report, which the import does.
void WatchCurrentSlide(NotifyReceiver& receiver, ProjectEditor& editor, TextSearch& search)
{
    receiver.CreateNotifier<CurrentSlideChangedNotifier>()->AddCallback([&](const ProjectPtr& project) {
        GuiThread::Post(WhileAlive(editor, [&, project] {
            search.FollowCurrentSlide();
            editor.CurrentSlideChanged.Fire(project);
            editor.CurrentScriptChanged.Fire();
            editor.ActiveScriptsChanged.Fire();
        }));
    });
}

void WatchProject(NotifyReceiver& receiver, ProjectEditor& editor)
{
    const auto retimeAll = [&editor](const ProjectPtr& project) {
        for (const ScriptPtr& script : ListScripts(project))
            script->UpdateTextBlocks();
        editor.UpdateSlideTimes();
    };
    On<SlideThumbnailUpdatedNotifier>(receiver, Fire(editor.SlideThumbnailUpdated));
    On<TokenEditModeChangedNotifier>(receiver, Fire(editor.TokenEditModeChanged));
    On<ProjectWholeParametarChangedNotifier>(receiver, Fire(editor.ProjectWholeParameterChanged));
    On<ProjectBlankWaitTimeNotifier>(receiver, retimeAll, Fire(editor.ProjectBlankWaitTimeChanged));
}

void WatchCaret(NotifyReceiver& receiver, const EditorEvents& events)
{
    On<CurrentScriptChangedNotifier>(receiver, Fire(events.CurrentScriptChanged), Fire(events.ActiveScriptsChanged));
    On<ActiveScriptsChangedNotifier>(receiver, Fire(events.ActiveScriptsChanged));
    On<ScriptCaretMovedNotifier>(receiver, Fire(events.ScriptCaretMoved));
    On<ScriptSelectRangeChangedNotifier>(receiver, Fire(events.ScriptSelectRangeChanged));
}

void WatchScripts(NotifyReceiver& receiver, const EditorEvents& events, VoicePredictor& predictor)
{
    const RetimeSlide retime;
    const auto predict = [&predictor](const ScriptPtr& script, const auto&...) { predictor.StartPredict(script); };
    const auto predictLine = [predict](const SlidePtr& slide, std::int64_t line) { predict(slide->Scripts.at(line)); };
    // The caret and the selection hold line numbers, so they can get other blocks without moving.
    const auto followShift = [&events](const SlidePtr& slide, std::int64_t line) {
        if (line <= slide->CursorLine)
            events.CurrentScriptChanged.Fire();
        if (line <= std::max<std::int64_t>(slide->CursorLine, slide->SelectEnd.y))
            events.ActiveScriptsChanged.Fire();
    };

    On<DoneScriptTextInsertNotifier>(receiver, Fire(events.DoneScriptTextInsert), predict);
    On<DoneScriptTextRemovedNotifier>(receiver, Fire(events.DoneScriptTextRemoved), predict);
    On<DoneScriptLineInsertNotifier>(receiver, Fire(events.DoneScriptLineInsert), retime, followShift);
    On<DoneScriptLineRemovedNotifier>(receiver, Fire(events.DoneScriptLineRemoved), retime, followShift);
    On<ScriptNarratorChangedNotifier>(receiver, Fire(events.ScriptNarratorChanged), predictLine);
    On<ScriptGeneralParamChangedNotifier>(receiver, Fire(events.ScriptGeneralParamChanged), predict);
    On<ScriptEmotionParamChangedNotifier>(receiver, Fire(events.ScriptEmotionParamChanged), predict);
    On<ScriptTtsTokensChangedNotifier>(receiver, Fire(events.ScriptTtsTokensChanged));
    On<ScriptDurationChangedNotifier>(receiver, retime, Fire(events.ScriptDurationChanged));
    On<SyllableAccentChangedNotifier>(receiver, predict, Fire(events.SyllableAccentChanged));
    On<SyllableIntonationChangedNotifier>(receiver, predict, Fire(events.SyllableIntonationChanged));
    On<SyllableDurationChangedNotifier>(receiver, predict, Fire(events.SyllableDurationChanged));
    On<TokenPronChangedNotifier>(receiver, predict, Fire(events.TokenPronChanged));
    On<MuteChangedNotifier>(receiver, retime, Fire(events.MuteChanged));
}

void WatchSounds(NotifyReceiver& receiver, ProjectEditor& editor)
{
    const RetimeSlide retime;
    // Finding the file can change the slide's times even when the effect's length stays.
    const auto load = [&editor, retime](const auto& effect) {
        editor.LoadAudioSE(effect);
        retime(effect);
    };

    On<AudioPathChangedNotifier>(receiver, Fire(editor.AudioPathChanged));
    On<SeChangedNotifier>(receiver, retime, RememberEffect, Fire(editor.SeChanged), load);
    On<SeWaitTypeChangedNotifier>(receiver, retime, Fire(editor.SeWaitTypeChanged));
    On<SeDurationChangedNotifier>(receiver, retime, Fire(editor.SeDurationChanged));
    On<SeVolumeChangedNotifier>(receiver, Fire(editor.SeVolumeChanged));
    On<SlideSeChangedNotifier>(receiver, retime, RememberEffect, Fire(editor.SlideSeChanged), load);
    On<SlideSeWaitTypeChangedNotifier>(receiver, retime, Fire(editor.SlideSeWaitTypeChanged));
    On<SlideSeDurationChangedNotifier>(receiver, retime, Fire(editor.SlideSeDurationChanged));
    On<SlideSeVolumeChangedNotifier>(receiver, Fire(editor.SlideSeVolumeChanged));
    On<SlideBgmModeChangedNotifier>(receiver, Fire(editor.SlideBgmModeChanged));
    On<SlideBgmFilePathChangedNotifier>(receiver, RememberMusic, Fire(editor.SlideBgmFilePathChanged));
    On<SlideBgmVolumeChangedNotifier>(receiver, Fire(editor.SlideBgmVolumeChanged));
    On<SlideBgmDelayChangedNotifier>(receiver, Fire(editor.SlideBgmDelayChanged));
}

}

void ProjectEditor::init()
{
    WatchHistory(*this);
    WatchCurrentSlide(*m_notifyReceiver, *this, *m_search);
    WatchProject(*m_notifyReceiver, *this);
    WatchCaret(*m_notifyReceiver, *this);
    WatchScripts(*m_notifyReceiver, *this, *m_predictor);
    WatchSounds(*m_notifyReceiver, *this);
}

}
