#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinGUI/Skin/GUIStyle.h"

namespace Quillon {

/// White and grey with an orange accent, and the values that only the application's own views use.
class QuillonGUIStyle : public Zorlin::GUI::GUIStyle {
public:
    struct SlideListGroup {
        float NumberWidth = 30;
        float ItemSpacing = 16;
        float WarningIconSize = 24;
        float SeIconSize = 32;
        float BgmBarWidth = 6;
        float BgmBarGap = 8;
    };

    /// Positions are measured from the top left of a script block.
    struct ScriptEditorGroup {
        float HeaderTop = 0;
        float SelectorLeft = 78;
        float SelectorWidth = 140;
        float SelectorHeight = 32;
        float MarkerRight = 218; ///< Where the wait label and the marker icon end.
        float TextLeft = 266;
        float TextRightMargin = 54;
        float MuteIconOffset = 36;
        float RemoveButtonGap = 4;
        float ButtonSize = 24; ///< Of the mute icon and the remove button.
        float BlockInset = 15;
        float SeIconLeft = 226;
        float SeBadgeSize = 16;
        float SeIconSize = 24;
    };

    QuillonGUIStyle();

    float PanelHeaderSize = 62;
    float PanelSpacing = 10;
    float PanelPadding = 15;
    Zorlin::Color EmphasisColor;
    Zorlin::Color SubTextColor;
    float SidePanelWidth = 280;
    Zorlin::Margin ItemListMargin;

    Zorlin::GUI::GUIColorSet SlideItemColor;
    Zorlin::GUI::GUIColorSet SlideItemAccentColor;
    Zorlin::Color SlideOverlayColor;
    Zorlin::Color SlideTextColor;
    SlideListGroup SlideListMetrics;
    Zorlin::List<Zorlin::Color> SlidePalette; ///< Tells the pieces of music apart.

    Zorlin::Color ScriptLineColor;
    Zorlin::Color ScriptHighlightColor; ///< Behind a search hit.
    Zorlin::Color ScriptMarkColor; ///< Behind the current search hit.
    ScriptEditorGroup ScriptEditorMetrics;

    Zorlin::GUI::GUIColorSet SelectorBackColor;
    Zorlin::GUI::GUIColorSet SelectorFrameColor;
    float SelectorMargin = 8; ///< Also the radius of its corners.
    float ToolPanelSize = 101;
    Zorlin::GUI::GUIColorSet TokenColor;

private:
    void setBase();
    void setTextButtons();
    void setIconButtons();
    void setLabelsAndChecks();
    void setTextEntries();
    void setMenus();
    void setBars();
    void setLists();
    void setDocking();
    void setViews();
};

/// The style of the current skin. Throws InvalidOperationException when that is not the application's.
const QuillonGUIStyle* GetQuillonGUIStyle();

}
