/*
 * Publishes one environment through an atomic pointer that the constructor sets, Get reads and the
 * destructor clears.
 */
#include "QuillonLib/Model/ModelEnvironment.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preconditions.h"

#include <atomic>

namespace Quillon {

namespace {

std::atomic<const ModelEnvironment*> installed;

}

ModelEnvironment::ModelEnvironment(const Preferences& preferences)
    : m_preferences(preferences)
{
    installed = this;
}

ModelEnvironment::~ModelEnvironment()
{
    // A successor may have been installed while something still held on to this one.
    const ModelEnvironment* self = this;
    // Clears the pointer only while it holds this object; a failed exchange overwrites self, hence
    // the local copy.
    installed.compare_exchange_strong(self, nullptr);
}

const ModelEnvironment& ModelEnvironment::Get()
{
    // Loaded once, so that the null check and the return use the same pointer.
    const ModelEnvironment* environment = installed;
    if (!environment)
        ThrowNotInitialized();
    return *environment;
}

Zorlin::Path ModelEnvironment::GetProjectDataFolder() const
{
    // Unqualified, the name would find this method and recurse.
    return Quillon::GetProjectDataFolder();
}

Zorlin::Path ModelEnvironment::ExpandPath(Zorlin::StringRef storedPath) const
{
    return ExpandPathMacros(storedPath);
}

}
