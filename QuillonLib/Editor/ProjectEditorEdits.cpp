// The editor's undoable operations. Each makes one command and hands it to the command manager.

#include "QuillonLib/Editor/Commands/Properties.h"
#include "QuillonLib/Editor/Commands/TextCommands.h"
#include "QuillonLib/Editor/Commands/TokenCommands.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Sounds/AudioItem.h"

namespace Quillon {

using namespace Zorlin;

namespace {

// Gives the sound edits the key that their commands take in place of the item itself. An empty
// item gives an empty key, so the callers pass a removal on without a check of their own.
String KeyOf(const std::shared_ptr<AudioItem>& item)
{
    return item ? item->GetPath() : String();
}

/// In bytes, for the highlighted matches of the text search.
std::int64_t getReplacementGrowth(const QlnScript& script, StringRef text)
{
    // The sum is signed. Two matches of 3 bytes each and a text of 5 bytes give 2 + 2 = 4, while a
    // text of 1 byte gives -4. It reads Highlights as they stand, so a caller must have renewed
    // them for the present text.
    std::int64_t growth = 0;
    for (const auto [start, end] : script.Highlights)
        growth += std::ssize(text) - static_cast<std::int64_t>(end - start);
    return growth;
}

// The refusals name these bounds in their units.
static_assert(MaxSlideScriptBytes == 1 << 20 && MaxProjectScriptBytes == 16 << 20);

// Refuses growth only, so a slide that is already at its bound can still be shortened or changed
// at equal length. Reaching the bound exactly is allowed: with 1048570 bytes in the slide, a
// growth of 6 passes and one of 7 throws.
void requireSlideScriptRoom(const QlnSlide& slide, std::int64_t growth)
{
    if (growth > 0 && GetScriptBytes(slide) + growth > MaxSlideScriptBytes)
        throw ScriptTooLongException(ScriptBound::Slide);
}

void requireProjectScriptRoom(const QlnProject& project, std::int64_t growth)
{
    // The growth is tested first, which spares the walk through all slides when an edit adds
    // nothing.
    if (growth > 0 && GetScriptBytes(project) + growth > MaxProjectScriptBytes)
        throw ScriptTooLongException(ScriptBound::Project);
}

}

ProjectEditor::EditScope::EditScope(std::shared_ptr<ProjectEditor> editor)
    : m_editor(std::move(editor))
{
    // Checks the member, since the parameter has been moved from by now. When the check throws,
    // nothing has been counted, and the destructor of a half-built scope does not run, so the
    // count stays balanced.
    ++RequireTarget(m_editor, "editor")->m_editNesting;
}

ProjectEditor::EditScope::~EditScope()
{
    // The scope shares ownership of the editor, so the editor still exists here even when everyone
    // else has let go of it.
    --m_editor->m_editNesting;
}

void ProjectEditor::BeginEditGroup()
{
    // The nesting is a count and not a flag, so that the end of an inner scope does not let new
    // steps start while an outer one still lives.
    if (m_editNesting < 1)
        m_commandManager.BeginGroup();
}

// Builds a command from the editor and the given arguments, and performs it at once through the
// command manager. shared_from_this throws std::bad_weak_ptr when no shared_ptr holds the editor,
// so no edit may run from its constructor.
template <typename Command, typename... Arguments>
void ProjectEditor::perform(Arguments&&... arguments)
{
    m_commandManager.Perform(std::make_unique<Command>(shared_from_this(), std::forward<Arguments>(arguments)...));
}

// The counterpart of perform for commands that set one property to a value. The property says
// whose value it is. As its type comes from Command and is not deduced, the callers can write it
// as a braced list, such as {script, name}.
template <typename Command>
void ProjectEditor::setValue(typename Command::PropertyType property, typename Command::Value value)
{
    m_commandManager.Perform(Command::Create(shared_from_this(), std::move(property), std::move(value)));
}

void ProjectEditor::RequireScriptRoom(const QlnSlide& slide, std::int64_t growth)
{
    requireSlideScriptRoom(slide, growth);
    // A slide that belongs to no project has only its own bound to keep.
    if (const ProjectPtr project = slide.Owner.lock())
        requireProjectScriptRoom(*project, growth);
}

void ProjectEditor::InsertScriptText(const SlidePtr& slide, Position position, StringRef text, Caret caretAfter)
{
    // The check comes before the command is made, so a refusal leaves both the text and the undo
    // history as they were.
    RequireScriptRoom(*RequireTarget(slide, "slide"), std::ssize(text));
    perform<ScriptInsertStringCommand>(slide, position, text, caretAfter);
}

void ProjectEditor::InsertScripts(const SlidePtr& slide, Position position, const ScriptPtr& script, Caret caretAfter)
{
    // An empty block counts as no growth here and goes on to the command as it is, unlike in
    // InsertScriptLine, which insists on a block.
    RequireScriptRoom(*RequireTarget(slide, "slide"), script ? std::ssize(script->Text) : 0);
    perform<ScriptInsertScriptCommand>(slide, position, script, caretAfter);
}

void ProjectEditor::RemoveScriptText(
    const SlidePtr& slide, Position position, std::int64_t byteLength, Caret caretAfter)
{
    // Needs no check of the room, since a removal only makes the script shorter.
    perform<ScriptRemoveStringCommand>(slide, position, byteLength, caretAfter);
}

void ProjectEditor::InsertScriptNewLine(const SlidePtr& slide, std::int64_t line, Caret caretAfter)
{
    perform<ScriptInsertNewLineCommand>(slide, line, caretAfter);
}

void ProjectEditor::InsertScriptLine(
    const SlidePtr& slide, std::int64_t line, const ScriptPtr& script, Caret caretAfter)
{
    RequireScriptRoom(*RequireTarget(slide, "slide"), std::ssize(RequireTarget(script, "script")->Text));
    perform<ScriptInsertNewLineCommand>(slide, line, caretAfter, RequireTarget(script, "script"));
}

void ProjectEditor::RemoveScriptLine(const SlidePtr& slide, std::int64_t line, Caret caretAfter)
{
    perform<ScriptRemoveLineCommand>(slide, line, caretAfter);
}

void ProjectEditor::ReplaceScriptText(
    const SlidePtr& slide, std::int64_t line, QlnScript::ByteRange range, StringRef text, Caret caretAfter)
{
    const Position position{static_cast<int>(range.Start), static_cast<int>(line)};
    // Checks the net growth before anything is removed. Otherwise the insertion could refuse after
    // the removal had been done, and the old text would be lost. For 4 bytes replaced by 10 this
    // tests a growth of 6; the insertion later tests 10 against a count that is 4 lower, which
    // comes to the same.
    RequireScriptRoom(
        *RequireTarget(slide, "slide"), std::ssize(text) - static_cast<std::int64_t>(range.End - range.Start));
    // The removal goes first, so both commands can use the same position. They are two entries of
    // the undo history, and the caller's open step is what holds them together.
    RemoveScriptText(slide, position, static_cast<std::int64_t>(range.End - range.Start), caretAfter);
    InsertScriptText(slide, position, text, caretAfter);
}

int ProjectEditor::ReplaceAllInScript(const SlidePtr& slide, std::int64_t line, StringRef text, Caret caretAfter)
{
    const ScriptPtr script = RequireTarget(slide, "slide")->Scripts.at(line);
    // The matches must be those of the present text, because their byte offsets steer the
    // replacements below.
    UpdateScriptHighlights(script);
    const List<QlnScript::ByteRange> matches = script->Highlights;
    if (matches.IsEmpty())
        return 0;
    // Covers all matches of the line at once, so that a refusal cannot come after some of them
    // have been replaced.
    RequireScriptRoom(*slide, getReplacementGrowth(*script, text));

    std::int64_t shift = 0;
    // The offsets are those of the text before the first replacement, so each is moved by what the
    // earlier ones have added. This needs matches in ascending order. For "ab ab ab" and a text of
    // 3 bytes, the matches 0-2, 3-5 and 6-8 are replaced at 0-2, 4-6 and 8-10.
    for (const auto [start, end] : matches) {
        ReplaceScriptText(slide, line, {start + shift, end + shift}, text, caretAfter);
        shift += std::ssize(text) - static_cast<std::int64_t>(end - start);
    }
    // The old highlights point into text that is gone, and the new text may hold matches itself.
    UpdateScriptHighlights(script);
    return matches.Count();
}

void ProjectEditor::RequireRoomToReplaceAll(const QlnSlideList& slides, StringRef text)
{
    // The project's script is counted once, since a count walks all its slides.
    std::int64_t total = 0;
    for (const SlidePtr& slide : slides) {
        std::int64_t growth = 0;
        for (const ScriptPtr& script : RequireTarget(slide, "slide")->Scripts) {
            UpdateScriptHighlights(script);
            growth += getReplacementGrowth(*script, text);
        }
        // Each slide must keep its own bound, even when other slides shrink. The project is tested
        // on the sum: slides that change by +10 and -4 bytes need room for 6.
        requireSlideScriptRoom(*slide, growth);
        total += growth;
    }
    if (m_project)
        requireProjectScriptRoom(*m_project, total);
}

void ProjectEditor::SetEditRangeSelection(const SlidePtr& slide, Caret start, Caret end)
{
    // The selection is a command too, so it takes its place in the undo history among the edits of
    // the text.
    perform<SetEditRangeSelectionCommand>(slide, start, end);
}

void ProjectEditor::ClearEditRangeSelection(const SlidePtr& slide)
{
    perform<ClearEditRangeSelectionCommand>(slide);
}

void ProjectEditor::ChangeScriptNarrator(const SlidePtr& slide, std::int64_t line, StringRef narrator)
{
    // Names the block by its slide and line, where the other voice edits take the block itself.
    setValue<ScriptNarratorChangeCommand>({slide, line}, narrator);
}

void ProjectEditor::ChangeScriptGeneralParam(const ScriptPtr& script, StringRef name, float value)
{
    setValue<ScriptGeneralParamsChangeCommand>({script, name}, value);
}

void ProjectEditor::ChangeScriptEmotionParam(const ScriptPtr& script, StringRef name, float value)
{
    setValue<ScriptEmotionParamsChangeCommand>({script, name}, value);
}

void ProjectEditor::SetScriptMute(const ScriptPtr& script, bool mute)
{
    setValue<ScriptMuteChangeCommand>({script}, mute);
}

void ProjectEditor::BeginTokenEdit(const ScriptPtr& script)
{
    // Begin and end are commands themselves, so undoing or redoing the step passes through them as
    // well. Each call needs its EndTokenEdit, with the edits of the syllables in between.
    perform<BeginTokenEditCommand>(script);
}

void ProjectEditor::EndTokenEdit(const ScriptPtr& script)
{
    perform<EndTokenEditCommand>(script);
}

void ProjectEditor::SetSyllableAccent(const ScriptPtr& script, std::int64_t token, std::int64_t syllable, int accent)
{
    perform<SetSyllableAccentCommand>(script, token, syllable, accent);
}

void ProjectEditor::SetSyllableIntonation(
    const ScriptPtr& script, std::int64_t token, std::int64_t syllable, float intonation)
{
    setValue<SetSyllableIntonationCommand>({script, token, syllable}, intonation);
}

void ProjectEditor::SetSyllableDuration(
    const ScriptPtr& script, std::int64_t token, std::int64_t syllable, float factor)
{
    setValue<SetSyllableDurationCommand>({script, token, syllable}, factor);
}

void ProjectEditor::SetTokenPron(const ScriptPtr& script, std::int64_t token, StringRef katakana)
{
    perform<SetTokenPronCommand>(script, token, katakana);
}

void ProjectEditor::ResetTokenPron(const ScriptPtr& script, std::int64_t token)
{
    perform<ResetTokenPronCommand>(script, token);
}

void ProjectEditor::SetScriptSe(const ScriptPtr& script, const AudioItemPtr& item)
{
    // The command works on the block's effect object and gets the key of the sound, not the loaded
    // item.
    setValue<SetSeCommand>({RequireTarget(script, "script")->SE}, KeyOf(item));
}

void ProjectEditor::SetScriptSeWaitType(const ScriptPtr& script, QlnWaitType waitType)
{
    setValue<SetSeWaitTypeCommand>({RequireTarget(script, "script")->SE}, waitType);
}

void ProjectEditor::SetScriptSeVolume(const std::shared_ptr<QlnSeBase>& effect, float volume)
{
    // Takes the effect directly, so one command serves blocks and slides, while their sounds and
    // wait types have separate commands.
    setValue<SetSeVolumeCommand>({effect}, volume);
}

void ProjectEditor::SetSlideSe(const SlidePtr& slide, const AudioItemPtr& item)
{
    setValue<SetSlideSeCommand>({RequireTarget(slide, "slide")->SE}, KeyOf(item));
}

void ProjectEditor::SetSlideSeWaitType(const SlidePtr& slide, QlnWaitType waitType)
{
    setValue<SetSlideSeWaitTypeCommand>({RequireTarget(slide, "slide")->SE}, waitType);
}

void ProjectEditor::ChangeBgmMode(const SlidePtr& slide, QlnBgmMode mode)
{
    setValue<ChangeBgmModeCommand>({slide}, mode);
}

void ProjectEditor::ChangeBgmItem(const SlidePtr& slide, const AudioItemPtr& item)
{
    setValue<ChangeBgmItemCommand>({slide}, KeyOf(item));
}

void ProjectEditor::ChangeBgmVolume(const SlidePtr& slide, float volume)
{
    setValue<ChangeBgmVolumeCommand>({slide}, volume);
}

void ProjectEditor::ChangeBgmDelay(const SlidePtr& slide, float seconds)
{
    setValue<ChangeBgmDelayCommand>({slide}, seconds);
}

// One command serves the three volumes, and the name picks the one to set. Without a project the
// call does nothing and leaves no undo step.
void ProjectEditor::setProjectParam(StringRef name, float value)
{
    if (m_project)
        setValue<ProjectParamCommand>({m_project, name}, value);
}

void ProjectEditor::SetProjectBgmVolume(float volume)
{
    setProjectParam("BgmVolume", volume);
}

void ProjectEditor::SetProjectSeVolume(float volume)
{
    setProjectParam("SeVolume", volume);
}

void ProjectEditor::SetProjectVoiceVolume(float volume)
{
    setProjectParam("VoiceVolume", volume);
}

void ProjectEditor::SetProjectBlankWaitTime(float seconds)
{
    if (m_project)
        setValue<BlankWaitTimeCommand>({m_project}, seconds);
}

void ProjectEditor::ChangeImportSetting(const std::shared_ptr<QlnImportSetting>& setting)
{
    // Hands over the object itself, so the caller should not go on changing it afterwards.
    if (m_project)
        setValue<ChangeImportSettingCommand>({m_project}, setting);
}

}
