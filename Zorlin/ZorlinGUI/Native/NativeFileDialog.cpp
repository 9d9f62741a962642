#include "ZorlinGUI/Native/NativeFileDialog.h"

namespace Zorlin::GUI {

NativeFileDialog::Filter::Filter(StringRef descriptionText, StringRef patternsText)
    : description(descriptionText)
{
    for (const StringRef pattern : patternsText.Split("|"))
        patterns.Add(pattern);
}

}
