#include "QuillonLib/Capture/RecordedOutput.h"

#include "Ostrel/Sound/SoundCapture.h"
#include "ZorlinCore/Diagnostics/Logger.h"

namespace Quillon {

bool IsRecordedOutputSilent()
{
    try {
        return Ostrel::SoundCapture::GetOutputLevel().IsSilent();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return false;
    }
}

void RestoreRecordedOutput()
{
    Ostrel::SoundCapture::RestoreOutputLevel();
}

}
