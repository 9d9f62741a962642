#pragma once

#include "QuillonLib/Views/Dialogs/FixedDialog.h"

namespace Quillon {

/// The about box, which leads on to the terms, the open-source notices and the system information.
class VersionDialog : public FixedDialog {
public:
    VersionDialog();

private:
    class PanelWid;
};

}
