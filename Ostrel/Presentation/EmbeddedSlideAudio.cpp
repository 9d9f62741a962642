/*
 * Checks on the disk whether a slide's music can be used, and writes its click delays as text,
 * empty without clicks.
 */
#include "Ostrel/Presentation/EmbeddedSlideAudio.h"

#include "ZorlinCore/Files/FileSystem.h"

namespace Ostrel {

bool EmbeddedSlideAudio::HasMusic() const
{
    return musicSlideCount >= 1 && Zorlin::FileSystem::IsFile(musicFile);
}

Zorlin::String EmbeddedSlideAudio::ToTimingText() const
{
    Zorlin::String text;
    for (const double delay : clickDelays)
        text += Zorlin::String::Format("|{}", delay);
    return text;
}

}
