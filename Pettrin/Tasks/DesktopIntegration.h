#pragma once

#include "Pettrin/Common/Scope.h"
#include "ZorlinCore/List.h"

// Shortcuts and the association of project files, as freedesktop.org desktops read them. The program works without
// them, so what fails here does not end the task; each function answers a line for each step that failed, its name for
// the user and the reason, for the task to report. A desktop that the user has not got, or a cache program that the
// system has not got, is no failure.
namespace Quillon::Setup {

/// One argument of a command line, in double quotation marks.
Zorlin::String QuoteArgument(const Zorlin::Path& path);

/// Has the installed main program open "*.qln".
Zorlin::List<Zorlin::String> WriteAssociation(const Zorlin::Path& installFolder, Scope scope);
Zorlin::List<Zorlin::String> RemoveAssociation(Scope scope);

/// Rebuilds the caches through which the desktop learns of associations and menu entries.
Zorlin::List<Zorlin::String> NotifyAssociationsChanged(Scope scope);

/// Shortcuts to the installed main program.
Zorlin::List<Zorlin::String> CreateDesktopShortcut(const Zorlin::Path& installFolder);
Zorlin::List<Zorlin::String> RemoveDesktopShortcut();
Zorlin::List<Zorlin::String> CreateMenuShortcut(const Zorlin::Path& installFolder, Scope scope);
Zorlin::List<Zorlin::String> RemoveMenuShortcut(Scope scope);

}
