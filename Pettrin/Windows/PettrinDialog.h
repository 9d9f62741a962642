#pragma once

#include "Pettrin/Common/Scope.h"
#include "Pettrin/Windows/TaskDialog.h"

namespace Quillon::Setup {

/// The window of an installation, which starts with it.
class PettrinDialog : public TaskDialog {
public:
    PettrinDialog(const Zorlin::Path& installFolder, Scope scope);

private:
    void onFinish(InstallResult result, const Zorlin::String& failureText) override;
};

}
