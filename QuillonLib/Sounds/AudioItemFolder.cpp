/*
 * Names a folder entry after its expanded path.
 */
#include "QuillonLib/Sounds/AudioItemFolder.h"

#include "QuillonLib/Model/ModelEnvironment.h"

namespace Quillon {

// Only the name comes from the expansion; the item keeps `storedPath` with its alias.
AudioItemFolder::AudioItemFolder(Zorlin::StringRef storedPath)
    : AudioItem(storedPath, ModelEnvironment::Get().ExpandPath(storedPath).GetFileName())
{
}

}
