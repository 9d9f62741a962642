#pragma once

#include "QuillonLib/Views/Dialogs/FixedDialog.h"

namespace Quillon {

struct SystemInfo;

/// Shows the versions of the outside programs and a description of the computer, to be copied into support requests.
class SystemInfoDialog : public FixedDialog {
public:
    SystemInfoDialog();

    /// The report's sections about the computer.
    static Zorlin::String DescribeComputer(const SystemInfo& info);

private:
    void copyReport(Zorlin::StringRef report) const;
    void openLogFolder() const;
};

}
