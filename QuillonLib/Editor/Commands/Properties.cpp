/*
 * Reads those project values that need more than one lookup, and brings an edited slide or effect
 * into view. The Get methods throw for an empty target, whereas revealing does nothing when the
 * slide has gone.
 */
#include "QuillonLib/Editor/Commands/Properties.h"

#include "QuillonLib/Editor/ProjectEditor.h"

namespace Quillon::Properties {

using namespace Zorlin;

void RevealSlide(ProjectEditor& editor, const SlidePtr& slide)
{
    if (slide)
        editor.SetCurrentSlide(slide);
}

void RevealEffect(ProjectEditor& editor, const QlnSeBase& effect)
{
    if (const auto* ofSlide = dynamic_cast<const QlnSlideSE*>(&effect))
        return RevealSlide(editor, ofSlide->Owner.lock());

    // The cast to a reference throws std::bad_cast for an effect that belongs to neither a slide
    // nor a block.
    const ScriptPtr script = dynamic_cast<const QlnScriptSE&>(effect).Owner.lock();
    const SlidePtr slide = script ? script->Owner.lock() : nullptr;
    if (!slide)
        return;
    editor.SetCurrentSlide(slide);
    // The caret stays where it is when it is already on the line, so its column is not lost.
    if (const int line = slide->Scripts.IndexOf(script); line != slide->CursorLine)
        slide->SetCaret({0, line});
}

bool ImportSetting::AreEqual(const Value& first, const Value& second)
{
    // Compares what the settings contain, so two separate objects with the same values are equal.
    return first->ToValue() == RequireTarget(second, "setting")->ToValue();
}

String Narrator::Get() const
{
    const QlnScriptList& scripts = RequireTarget(Slide, "slide")->Scripts;
    if (Line < 0 || Line >= std::ssize(scripts))
        ZORLIN_THROW(InvalidArgumentException("index is out of range"));
    return scripts[Line]->NarratorName;
}

float GeneralParam::Get() const
{
    if (const auto* value = RequireTarget(Script, "script")->GeneralParams.FindMember(Name))
        return value->ToFloat();
    ZORLIN_WARNING(String::Format("Script don't have the target general param: {}", Name));
    return 0;
}

float EmotionParam::Get() const
{
    const auto* weight = RequireTarget(Script, "script")->EmotionParams.FindMember(Name);
    return weight ? weight->ToFloat() : 0;
}

bool Mute::Get() const
{
    return RequireTarget(Script, "Script")->Mute && Script->BlockType != QlnScriptBlockType::Click;
}

}
