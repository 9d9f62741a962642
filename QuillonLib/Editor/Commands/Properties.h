/*
 * Describes each editable value as a small struct with a Value type, a Get and a Set, and names
 * one ValueCommand for each use. The templates take the field and its setter as arguments, so that
 * one struct serves many values of the same kind of target. Where Get checks its target with
 * RequireTarget, Set does not, so a read has to come first for an empty target to end in that
 * exception. Reveal exists only where there is a slide to bring into view.
 */
#pragma once

// The values of a project that a ValueCommand can change, and the commands for them.

#include "QuillonLib/Editor/Commands/ValueCommand.h"
#include "QuillonLib/Model/QlnProject.h"

namespace Quillon {

namespace Properties {

// Does nothing for an empty slide, so the result of locking an expired owner can be passed as it
// is.
void RevealSlide(ProjectEditor& editor, const SlidePtr& slide);
/// Shows the effect's slide and, for the effect of a block, puts the caret on that block's line.
void RevealEffect(ProjectEditor& editor, const QlnSeBase& effect);

// std::invoke dereferences the shared pointer itself, and nothing here checks it, so Project must
// be set before either method is called.
template <auto Field, auto Setter>
struct OfProject {
    using Value = float;
    ProjectPtr Project;

    Value Get() const { return std::invoke(Field, Project); }
    void Set(Value value) const { std::invoke(Setter, Project, value); }
};

// Field may be a data member or a getter. Invoking a data member yields a reference, which
// remove_cvref_t strips, so that Get returns a copy that a later Set does not change.
template <auto Field, auto Setter>
struct OfSlide {
    using Value = std::remove_cvref_t<std::invoke_result_t<decltype(Field), QlnSlide>>;
    SlidePtr Slide;

    Value Get() const { return std::invoke(Field, RequireTarget(Slide, "slide")); }
    void Set(const Value& value) const { std::invoke(Setter, Slide, value); }
    void Reveal(ProjectEditor& editor) const { RevealSlide(editor, Slide); }
};

// Works on the base class, so one command type serves the effects of slides and of blocks; only
// RevealEffect tells the two apart.
template <auto Field, auto Setter>
struct OfEffect {
    using Value = std::remove_cvref_t<std::invoke_result_t<decltype(Field), QlnSeBase&>>;
    std::shared_ptr<QlnSeBase> Effect;

    Value Get() const { return std::invoke(Field, RequireTarget(Effect, "se")); }
    void Set(const Value& value) const { std::invoke(Setter, Effect, value); }
    // Effect is dereferenced without a check, so it must not be empty here.
    void Reveal(ProjectEditor& editor) const { RevealEffect(editor, *Effect); }
};

/// A syllable that does not exist reads as 0.
template <auto Field, auto Setter>
struct OfSyllable {
    using Value = float;
    ScriptPtr Script;
    std::int64_t Token;
    std::int64_t Syllable;

    Value Get() const
    {
        // The syllable is looked up by its two numbers on each read, so no pointer into the block
        // is kept. Only a missing syllable gives 0; an empty Script throws.
        const auto syllable = RequireTarget(Script, "script")->GetSyllable(Token, Syllable);
        return syllable ? std::invoke(Field, *syllable) : 0;
    }
    void Set(Value value) const { std::invoke(Setter, Script, Token, Syllable, value); }
};

// A parameter that the project lacks reads as 0, so Get cannot tell it from one that is stored as
// 0.
struct ProjectParam {
    using Value = float;
    ProjectPtr Project;
    Zorlin::String Name;

    Value Get() const { return Project->GetFloatParam(Name).value_or(0); }
    void Set(Value value) const { Project->SetFloatParam(Name, value); }
};

// The value is the pointer: Get hands out the project's own object and Set puts another in its
// place. A setting that was read earlier therefore keeps its old contents only while nobody
// changes that object directly.
struct ImportSetting {
    using Value = std::shared_ptr<QlnImportSetting>;
    ProjectPtr Project;

    Value Get() const { return Project->ImportSetting; }
    void Set(const Value& value) const { Project->ImportSetting = value; }
    static bool AreEqual(const Value& first, const Value& second);
};

// Keeps the number of the line and not its block, so it reads and writes whichever block stands
// there at the time. Get throws for a line outside the slide: with 3 lines, 0 to 2 are accepted.
struct Narrator {
    using Value = Zorlin::String;
    SlidePtr Slide;
    std::int64_t Line;

    Value Get() const;
    void Set(const Value& value) const { Slide->SetScriptNarrator(Line, value); }
    void Reveal(ProjectEditor& editor) const { RevealSlide(editor, Slide); }
};

// A parameter that the block lacks reads as 0 and leaves a warning in the log, unlike a missing
// emotion weight, which is read silently.
struct GeneralParam {
    using Value = float;
    ScriptPtr Script;
    Zorlin::String Name;

    Value Get() const;
    void Set(Value value) const { Script->SetGeneralParam(Name, value); }
};

/// A weight that the block lacks reads as 0, which undo then leaves behind.
struct EmotionParam {
    using Value = float;
    ScriptPtr Script;
    Zorlin::String Name;

    Value Get() const;
    void Set(Value value) const { Script->SetEmotionParam(Name, value); }
};

/// A click marker reads as not muted, whatever it stores.
struct Mute {
    using Value = bool;
    ScriptPtr Script;

    // Setting a click marker to true does not change this result, which stays false for as long as
    // the block is a marker.
    Value Get() const;
    void Set(Value value) const { Script->SetMute(value); }
    void Reveal(ProjectEditor& editor) const { RevealSlide(editor, Script->Owner.lock()); }
};

}

using ProjectParamCommand = ValueCommand<Properties::ProjectParam>;
using BlankWaitTimeCommand
    = ValueCommand<Properties::OfProject<&QlnProject::BlankWaitTime, &QlnProject::SetBlankWaitTime>>;
using ChangeImportSettingCommand = ValueCommand<Properties::ImportSetting>;

using ScriptNarratorChangeCommand = ValueCommand<Properties::Narrator>;
using ScriptGeneralParamsChangeCommand = ValueCommand<Properties::GeneralParam>;
using ScriptEmotionParamsChangeCommand = ValueCommand<Properties::EmotionParam>;
using ScriptMuteChangeCommand = ValueCommand<Properties::Mute>;

using SetSeCommand = ValueCommand<Properties::OfEffect<&QlnSeBase::AudioItem, &QlnSeBase::SetAudioItem>>;
using SetSeWaitTypeCommand = ValueCommand<Properties::OfEffect<&QlnSeBase::WaitType, &QlnSeBase::SetWaitType>>;
using SetSeVolumeCommand = ValueCommand<Properties::OfEffect<&QlnSeBase::Volume, &QlnSeBase::SetVolume>>;
using SetSlideSeCommand = SetSeCommand;
using SetSlideSeWaitTypeCommand = SetSeWaitTypeCommand;

using ChangeBgmItemCommand = ValueCommand<Properties::OfSlide<&QlnSlide::BgmItem, &QlnSlide::SetBgmItem>>;
using ChangeBgmModeCommand = ValueCommand<Properties::OfSlide<&QlnSlide::BgmMode, &QlnSlide::SetBgmMode>>;
using ChangeBgmVolumeCommand = ValueCommand<Properties::OfSlide<&QlnSlide::BgmVolume, &QlnSlide::SetBgmVolume>>;
using ChangeBgmDelayCommand = ValueCommand<Properties::OfSlide<&QlnSlide::BgmDelay, &QlnSlide::SetBgmDelay>>;

using SetSyllableIntonationCommand
    = ValueCommand<Properties::OfSyllable<&KanteloModel::Syllable::Intonation, &QlnScript::SetSyllableIntonation>>;
using SetSyllableDurationCommand
    = ValueCommand<Properties::OfSyllable<&KanteloModel::Syllable::GetVowelDuration, &QlnScript::SetSyllableDuration>>;

}
