#pragma once

#include "QuillonLib/Model/QlnScript.h"
#include "QuillonLib/Views/Common/EventConnections.h"
#include "ZorlinGUI/Controls/ScrollBar.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quillon {

class ProjectEditor;

/// Lists the spoken blocks that a project has when the list is made, slide by slide, with a multiple selection.
class BulkScriptSelectBox : public Zorlin::GUI::Widget {
public:
    /// Also that of a page header.
    static constexpr float RowHeight = 24;

    explicit BulkScriptSelectBox(std::shared_ptr<ProjectEditor> editor);
    ~BulkScriptSelectBox() override;

    /// In the order of the list.
    QlnScriptList GetSelectedScripts() const;

    /// Each replaces the whole selection.
    void SelectIf(const std::function<bool(const QlnScript*)>& isSelected);
    void SelectAll(bool selected);
    void InvertSelection();

    void UpdateSkinElements() override;

private:
    /// One row.
    struct ScriptContainer {
        std::shared_ptr<QlnScript> Script;
        bool Selected = false;
        bool Hovered = false;
        Zorlin::RectF Bounds = {};
    };

    /// A page header, and how many of the rows follow it.
    struct SlideScriptSet {
        int RowCount = 0;
        float HeaderY = 0;
    };

    class Painter;

    void addRows();
    void addPointerHandlers();
    void updateLayout();
    void applyScroll();
    /// The upper one for a point between two; null when there is none.
    ScriptContainer* findContainer(Zorlin::Vector2 point);
    void hover(const ScriptContainer* row);
    void handleClick(const Zorlin::GUI::MouseEventArg& event);
    void fillSelectionGaps();

    const std::shared_ptr<ProjectEditor> m_editor;
    const Zorlin::Ptr<Zorlin::GUI::ScrollBar> m_scrollBar;
    std::vector<SlideScriptSet> m_slideSets;
    Zorlin::List<ScriptContainer> m_rows;
    std::unique_ptr<Painter> m_painter;
    EventConnections m_connections;
};

}
