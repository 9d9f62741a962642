#pragma once

#include "Pettrin/Common/Scope.h"

// Shortcuts and the association of project files, as freedesktop.org desktops read them. What fails here is logged
// and nothing more: the program works without it.
namespace Quillon::Setup {

/// One argument of a command line, in double quotation marks.
Zorlin::String QuoteArgument(const Zorlin::Path& path);

/// Has the installed main program open "*.qln".
void WriteAssociation(const Zorlin::Path& installFolder, Scope scope);
void RemoveAssociation(Scope scope);

/// Rebuilds the caches through which the desktop learns of associations.
void NotifyAssociationsChanged(Scope scope);

/// Shortcuts to the installed main program.
void CreateDesktopShortcut(const Zorlin::Path& installFolder);
void RemoveDesktopShortcut();
void CreateMenuShortcut(const Zorlin::Path& installFolder, Scope scope);
void RemoveMenuShortcut(Scope scope);

}
