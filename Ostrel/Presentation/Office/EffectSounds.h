#pragma once

#include "Ostrel/Presentation/EmbeddedSlideAudio.h"
#include "Ostrel/Presentation/Office/Uno.h"

#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

namespace Ostrel::Office {

/// A ".ppt" file would only link to the files of sound shapes, but it embeds the sounds that accompany effects. So this
/// hands each sound of a narrated slide from its shape to the effect that plays that shape.
void MoveSoundsIntoEffects(const Reference<css::uno::XComponentContext>& context,
    const Reference<css::drawing::XDrawPage>& page, const EmbeddedSlideAudio& record);

}
