#pragma once

// Script lines on the clipboard: as blocks with their voices and readings, and beside them as plain text.

#include <memory>

namespace Quillon {

class ProjectEditor;
class ScriptEdits;

/// Leaves the clipboard alone when nothing is selected. A cut is one undo step.
void CopySelectedScripts(ProjectEditor& editor, ScriptEdits& edits, bool cut);

/// Replaces the selection by the blocks or else the text, in one undo step. Damaged blocks throw, and change nothing.
void PasteScripts(const std::shared_ptr<ProjectEditor>& editor, ScriptEdits& edits);

}
