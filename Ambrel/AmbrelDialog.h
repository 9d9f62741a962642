#pragma once

#include "Pettrin/Common/Scope.h"
#include "Pettrin/Common/SetupWindow.h"

#include <optional>

namespace Quillon::Setup {

class TaskLauncher;

/// The wizard: the terms, the choice of scope (skipped when there is an earlier installation), and the confirmation.
class AmbrelDialog : public SetupWindow {
public:
    AmbrelDialog(TaskLauncher& launcher, std::optional<Scope> earlierInstallation);

private:
    void showEULA();
    void showSelectMode();
    void showStartInstall();
    void startInstall(const Zorlin::Path& installFolder);
    void addBackButton(Widget& page, const Button& nextButton, void (AmbrelDialog::*showPrevious)());

    TaskLauncher& m_launcher;
    const bool m_installed;
    Scope m_scope;
};

}
