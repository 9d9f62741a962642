#include "QuillonLib/Editor/EditorHost.h"

#include "Ostrel/Sound/SoundOut.h"
#include "QuillonLib/Base/Preconditions.h"

#include <atomic>

namespace Quillon {

namespace {
std::atomic<EditorHost*> installedHost;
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
    return Ostrel::SoundOut::Create();
}

}
