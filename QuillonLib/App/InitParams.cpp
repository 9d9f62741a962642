/*
 * Fills the start parameters from the product's own constants.
 */
#include "QuillonLib/App/InitParams.h"

#include "QuillonLib/App/Version.h"
#include "QuillonLib/Base/Folders.h"

namespace Quillon {

InitParams InitParams::ForProduct()
{
    return {.Version = ProductVersion, .Name = ProductFolderName, .ContentsHost = CONTENTS_HOST};
}

}
