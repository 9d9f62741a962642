#include "QuillonLib/Editor/EditorHost.h"

#include "Ostrel/Sound/SoundOut.h"
#include "QuillonLib/Base/Preconditions.h"

#include <atomic>
#include <chrono>

namespace Quillon {

namespace {

std::atomic<EditorHost*> installedHost;

// A busy machine, a virtual one above all, may stop every process for a tenth of a second and more, the sound
// server's too, which then plays the time it lost from what it holds. So the preview's output works a quarter of a
// second ahead, and the preview shows the time that is heard.
constexpr std::chrono::milliseconds PreviewSoundLatency(250);

}

EditorHost::EditorHost()
{
    installedHost = this;
}

EditorHost::~EditorHost()
{
    EditorHost* self = this;
    installedHost.compare_exchange_strong(self, nullptr);
}

EditorHost& EditorHost::Get()
{
    EditorHost* host = installedHost;
    if (!host)
        ThrowNotInitialized();
    return *host;
}

std::shared_ptr<Ostrel::SoundOut> EditorHost::CreateSoundOut()
{
    return Ostrel::SoundOut::Create(PreviewSoundLatency);
}

}
