/*
 * Plays one preview at a time on the application's shared output: looping and one-shot streams are
 * both cleared before the output is started and the item played. Without an output, both functions
 * do nothing.
 */
#include "QuillonLib/Views/SoundLibrary/SoundPreview.h"

#include "Ostrel/Sound/SoundOut.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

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
    // Comes before the checks, so a request for an unplayable item still silences the previous
    // sound.
    StopAllSounds();
    const auto soundOut = QuillonApplication::GetInstance().SoundOutput;
    if (!soundOut || !item.IsPlayable())
        return;
    try {
        // The sound server may have been started again since the last sound.
        soundOut->Start();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return ShowErrorMessageBox(nullptr, ExplainSoundOutFailure(exception));
    }
    item.Play(soundOut, gain);
}

}
