#pragma once

#include "Pettrin/Common/Scope.h"
#include "ZorlinCore/List.h"

namespace Quillon::Setup {

/// "Pettrin FOLDER [/all]" or "Pettrin /uninstall [/all]".
struct TaskCommandLine {
    /// There has to be at least one argument.
    static TaskCommandLine Parse(const Zorlin::List<Zorlin::String>& arguments);

    bool Uninstalls = false;
    Zorlin::Path InstallFolder;
    Scope TargetScope = Scope::ThisUser;
};

}
