#include "Ostrel/Presentation/Office/EffectSounds.h"

#include "Ostrel/Presentation/Office/AnimationNodes.h"

#include <com/sun/star/animations/Audio.hpp>
#include <com/sun/star/animations/XCommand.hpp>
#include <com/sun/star/animations/XTimeContainer.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>

namespace Ostrel::Office {

using namespace css::animations;
using namespace Zorlin;

static AnimationNode findEffectThatPlays(const AnimationNode& container, const Reference<css::drawing::XShape>& shape)
{
    for (const AnimationNode& child : GetChildren(container)) {
        const Reference<XCommand> command(child, css::uno::UNO_QUERY);
        if (command.is() && As<css::drawing::XShape>(command->getTarget()) == shape)
            return container;
        if (const AnimationNode effect = findEffectThatPlays(child, shape); effect.is())
            return effect;
    }
    return {};
}

void MoveSoundsIntoEffects(const Reference<css::uno::XComponentContext>& context,
    const Reference<css::drawing::XDrawPage>& page, const EmbeddedSlideAudio& record)
{
    List<Path> files;
    for (const EmbeddedAudioEntry& audio : record.audios)
        files.Add(audio.file);
    if (record.HasMusic())
        files.Add(record.musicFile);

    // Their shapes are the last of the slide, in this order.
    sal_Int32 index = page->getCount() - files.Count();
    for (const Path& file : files) {
        const auto shape = As<css::drawing::XShape>(page->getByIndex(index++));
        const auto sound = Audio::create(context);
        sound->setSource(Any(ToUno(ToFileUrl(file))));
        As<XTimeContainer>(findEffectThatPlays(FindMainSequence(page), shape))->appendChild(As<XAnimationNode>(sound));
        As<css::beans::XPropertySet>(shape)->setPropertyValue("MediaURL", Any(rtl::OUString()));
    }
}

}
