/*
 * Takes the skin's small font once, when the list is constructed.
 */
#include "QuillonLib/Views/SoundLibrary/AudioItemListOwner.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Quillon {

AudioItemListOwner::AudioItemListOwner()
    : m_labelFont(Zorlin::GUI::CurrentSkin().GetSmallFont())
{
}

}
