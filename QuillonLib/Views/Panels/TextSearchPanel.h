#pragma once

#include "QuillonLib/Views/Panels/PanelParts.h"
#include "ZorlinGUI/Controls/ColoredPanel.h"
#include "ZorlinGUI/Controls/SelectBox.h"
#include "ZorlinGUI/Controls/TextBox.h"
#include "ZorlinGUI/Controls/TextItem.h"

namespace Quillon {

class ProjectEditor;

/// The bar that finds and replaces narration. It edits the editor's search condition, and loads that whenever it
/// becomes visible. The search itself is the editor's.
class TextSearchPanel final : public Zorlin::GUI::ColoredPanel {
public:
    explicit TextSearchPanel(std::shared_ptr<ProjectEditor> editor);

    /// For a bar that is visible. An empty text keeps the last search text.
    void Open(bool replaceMode, Zorlin::StringRef text);

    void LoadSearchCondition();
    void ApplySearchCondition();

    /// Each is one undo step.
    void ReplaceNext();
    void ReplaceAll();

    /// Also gives the bar its size.
    void UpdateLayout();

private:
    using ButtonPtr = Zorlin::Ptr<Zorlin::GUI::Button>;
    using TextBoxPtr = Zorlin::Ptr<Zorlin::GUI::TextBox>;

    void addControls();
    void addHandlers();

    /// Tells the user which box is empty, if one is.
    bool checkReplaceTexts() const;
    void warn(Zorlin::StringRef text) const;

    std::shared_ptr<ProjectEditor> m_editor;
    bool m_isReplaceMode = false;
    UpdateGuard m_loading;
    TextBoxPtr m_searchBox;
    ButtonPtr m_prevButton;
    ButtonPtr m_nextButton;
    TextBoxPtr m_replaceBox;
    ButtonPtr m_replaceNextButton;
    ButtonPtr m_replaceAllButton;
    ButtonPtr m_caseSensButton;
    Zorlin::Ptr<Zorlin::GUI::SelectBox<Zorlin::GUI::TextItem>> m_rangeBox;
    ButtonPtr m_closeButton;
};

}
