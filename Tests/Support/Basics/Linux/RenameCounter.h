#pragma once

#include <string>

// The count behind RenameFault. It lies apart from the replacement of rename, which some tests make themselves, since
// every program that links the framework calls renameat2 and so links this.
namespace Testing::RenameCounter {

// Throws std::logic_error when one is armed already.
void Arm(const std::string& folder, int failing, int error);
void Disarm();
int GetCount();

// Whether a rename from or to these paths is to take place; errno is set when it is not. Ends the process at the
// rename that is to kill it.
bool MayRename(const char* from, const char* to);

}
