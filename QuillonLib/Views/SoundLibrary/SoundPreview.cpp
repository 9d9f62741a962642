#include "QuillonLib/Views/SoundLibrary/SoundPreview.h"

#include "Ostrel/Sound/SoundOut.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Sounds/AudioItem.h"

namespace Quillon {

void StopAllSounds()
{
    if (const auto soundOut = QuillonApplication::GetInstance().SoundOutput) {
        soundOut->ClearLoopPlayStreams();
        soundOut->ClearPlayStreams();
    }
}

void PreviewSound(const AudioItem& item, float gain)
{
    StopAllSounds();
    if (item.IsPlayable())
        item.Play(QuillonApplication::GetInstance().SoundOutput, gain);
}

}
