#pragma once

#include "ZorlinGUI/Frames/Window.h"

#include <functional>
#include <memory>

namespace Quillon {

class BulkScriptSelectBox;
class ProjectEditor;
class QlnDockItemListPanel;
class QlnScript;
class QlnSlide;

/// What the user has set out to assign. The dialog offers both in either case.
enum class BulkOperationMode { SoundEffect, Narrator };

/// Gives many script blocks the same narrator or sound effect, each time as one undo step.
class BulkOperationDialog : public Zorlin::GUI::Window {
public:
    BulkOperationDialog(std::shared_ptr<ProjectEditor> editor, BulkOperationMode mode);

private:
    struct Section;
    using Edit = std::function<void(const std::shared_ptr<QlnSlide>&, const std::shared_ptr<QlnScript>&)>;

    Zorlin::Ptr<QlnDockItemListPanel> createOperationPanel();
    void addSection(QlnDockItemListPanel& panel, const Section& section);
    void editSelectedScripts(const Edit& edit);
    void warn(Zorlin::StringRef text) const;

    const std::shared_ptr<ProjectEditor> m_editor;
    const Zorlin::Ptr<BulkScriptSelectBox> m_scriptList;
};

}
