#pragma once

#include "QuillonLib/Views/Common/EditorPanelBase.h"
#include "ZorlinCore/Graphics/LineElement.h"
#include "ZorlinGUI/Controls/Button.h"

namespace Quillon {

class SlideScriptEditor;
class TextSearchPanel;

/// Where the narration of the current slide is written: the script editor with a tool bar above it, the find bar over
/// it and the token panels below it.
class ScriptPanel final : public EditorPanelBase {
public:
    static constexpr Zorlin::StringRef PanelId = "ScriptPanel";

    explicit ScriptPanel(std::shared_ptr<ProjectEditor> editor);

    const Zorlin::Ptr<SlideScriptEditor>& GetScriptEditor() const { return m_scriptEditor; }

    /// Shows the find bar for searching, with the last search text.
    void OpenTextFind();

    /// Shows the find bar for replacing, with the first line of the selection as the search text.
    void OpenTextSearch();

    void UpdateEditorLayout();

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
    void UpdateSkinElements() override;

private:
    using ButtonPtr = Zorlin::Ptr<Zorlin::GUI::Button>;

    void addTopBar();
    void addTokenPanels();
    void listenToEditor();
    bool isEditingTokens() const;
    void openFindBar(bool replaceMode, Zorlin::StringRef text);

    void layoutTopBar();
    void updatePlaybackButtons();
    void updateUndoRedoButtons();

    void togglePlayPause();
    void playSlideFromStart();
    void stopOrLineHead();
    void insertWait();
    void showFontSizePanel();
    void resetScripts();

    Zorlin::Ptr<Zorlin::LineElement> m_separator = GetFigure().AddNew<Zorlin::LineElement>("Separator");
    Zorlin::Ptr<SlideScriptEditor> m_scriptEditor;
    Zorlin::Ptr<TextSearchPanel> m_textSearchPanel;
    Zorlin::Ptr<Widget> m_topBar;
    ButtonPtr m_resetButton;
    ButtonPtr m_insertWaitButton;
    ButtonPtr m_textSizeButton;
    ButtonPtr m_undoButton;
    ButtonPtr m_redoButton;
    ButtonPtr m_playPauseButton;
    ButtonPtr m_blockHeadButton;
    ButtonPtr m_playSlideButton;
    ButtonPtr m_collapseButton;
    Zorlin::Ptr<Widget> m_tokenEditContainer;
    Zorlin::Ptr<Widget> m_tokenModePanel;
};

}
