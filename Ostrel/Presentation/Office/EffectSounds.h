#pragma once

#include "Ostrel/Presentation/EmbeddedSlideAudio.h"
#include "Ostrel/Presentation/Office/Uno.h"

#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

namespace Ostrel::Office {

/// A ".ppt" file would only link to the files of sound shapes, but it embeds the sounds that accompany effects. So this
/// hands each sound of a narrated slide from its shape to the effect that plays that shape.
void MoveSoundsIntoEffects(const Reference<css::uno::XComponentContext>& context,
    const Reference<css::drawing::XDrawPage>& page, const EmbeddedSlideAudio& record);

/// LibreOffice saves no transition for a slide that it cuts to, and so loses the sound of that transition. A fade that
/// takes no time is a cut that it saves, so this gives each slide that cuts to it with a sound such a fade.
void KeepSoundsOfCuts(const Zorlin::List<Reference<css::drawing::XDrawPage>>& pages);

/// A ".pptx" that LibreOffice saves names the part of each sound after the sound's file, escaped where the name is
/// not plain, and LibreOffice cannot find such a part again: the sounds of slides and effects of a ".ppt" that were
/// named "チャイム.wav" or "my tone.wav" would be lost, and one named without its extension is not saved at all. So
/// this copies each sound of the pages whose file name is not plain into `folder`, as "sound1.wav" and so on, and has
/// the slide or effect play the copy, which must live until the document is saved. A copy takes no name of a sound that
/// keeps its own, even in another case, for the package would hold one part for both.
void GivePlainNamesToSounds(const Zorlin::List<Reference<css::drawing::XDrawPage>>& pages, const Zorlin::Path& folder);

/// A ".ppt" that LibreOffice saves holds only the sounds that are files, but the sounds of a ".pptx" that it read are
/// in the document's own storage: every slide and effect would be silent. So this copies each of them into `folder`,
/// which must live until the document is saved, and has the slide or effect play the copy. And a ".ppt" knows no fade
/// that takes no time, which KeepSoundsOfCuts gives a cut, and would make it a fast one: such a fade becomes a cut.
void PrepareSoundsForPpt(const Reference<css::lang::XComponent>& document,
    const Zorlin::List<Reference<css::drawing::XDrawPage>>& pages, const Zorlin::Path& folder);

}
