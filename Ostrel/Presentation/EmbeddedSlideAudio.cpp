#include "Ostrel/Presentation/EmbeddedSlideAudio.h"

namespace Ostrel {

Zorlin::String EmbeddedSlideAudio::ToTimingText() const
{
    Zorlin::String text;
    for (const double delay : clickDelays)
        text += Zorlin::String::Format("|{}", delay);
    return text;
}

}
