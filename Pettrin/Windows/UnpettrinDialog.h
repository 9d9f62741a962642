#pragma once

#include "Pettrin/Common/Scope.h"
#include "Pettrin/Windows/TaskDialog.h"

namespace Quillon::Setup {

/// The window of an uninstallation, which starts with it. Closing it before its question answers No.
class UnpettrinDialog : public TaskDialog {
public:
    explicit UnpettrinDialog(Scope scope);

private:
    void onFinish(InstallResult result, const Zorlin::String& failureText) override;
};

}
