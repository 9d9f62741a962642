#include "QuillonLib/Editor/ProjectWalk.h"

namespace Quillon {

QlnSlideList ListSlides(const std::shared_ptr<QlnProject>& project)
{
    return project ? project->Slides : QlnSlideList();
}

QlnSlideList ListShownSlides(const std::shared_ptr<QlnProject>& project)
{
    QlnSlideList slides = ListSlides(project);
    slides.RemoveIf([](const auto& slide) { return slide->IsHidden(); });
    return slides;
}

QlnScriptList ListScripts(const std::shared_ptr<QlnProject>& project)
{
    QlnScriptList scripts;
    for (const auto& slide : ListSlides(project))
        scripts.insert(scripts.end(), slide->Scripts.begin(), slide->Scripts.end());
    return scripts;
}

Zorlin::List<std::shared_ptr<QlnSeBase>> ListSoundEffects(const std::shared_ptr<QlnProject>& project)
{
    Zorlin::List<std::shared_ptr<QlnSeBase>> effects;
    for (const auto& slide : ListSlides(project)) {
        effects.Add(slide->SE);
        for (const auto& script : slide->Scripts)
            effects.Add(script->SE);
    }
    return effects;
}

}
