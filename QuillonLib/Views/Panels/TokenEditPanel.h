#pragma once

#include "QuillonLib/Views/Common/EditorPanelBase.h"
#include "QuillonLib/Views/Panels/TokenEditScope.h"
#include "QuillonLib/Views/Panels/TokenRowFigure.h"
#include "ZorlinGUI/Controls/TextBox.h"

namespace Quillon {

/// Shows the predicted words of one block, and lets the user correct their readings and, by the project's token edit
/// mode, their accents, intonation or durations.
///
/// Its actions "ResetPron", "ResetIntonation" and "ResetDuration" act on the word that was pressed last, and their
/// forms with "All" on the whole block.
class TokenEditPanel final : public EditorPanelBase {
public:
    static constexpr Zorlin::StringRef PanelId = "TokenEditPanel";

    explicit TokenEditPanel(std::shared_ptr<ProjectEditor> editor);
    ~TokenEditPanel() override;

    /// May be empty.
    const ScriptPtr& GetTargetScript() const { return m_script; }
    const TokenRow& GetTokenRow() const { return m_row; }
    QlnTokenEditMode GetTokenEditMode() const;

    /// Chooses the block that is being spoken, or else the caret's. A drag or a reading that is being typed keeps the
    /// block that it began on until it ends.
    void UpdateTargetScript();
    void SetTargetScript(ScriptPtr script);
    void RebuildTokenLayout();
    void ScrollToCurrentToken();

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
    float GetContentWidth() const override { return m_row.GetWidth(); }
    float GetContentHeight(float) const override { return TokenRow::Height; }
    /// The horizontal scroll bar covers only the row's empty lower margin, so it calls for no vertical one.
    bool IsFixedHeight() const override { return true; }
    void UpdateSkinElements() override;
    void OnWindowDeactivated() override { endGesture(); }

private:
    /// An end of a duration bar in the user's grip.
    struct DurationHandle {
        SyllableLayout syllable;
        TokenRow::Edge edge;
        float grabOffset; ///< From that end to the pointer.
    };

    using TokenReset = std::function<void(const ScriptPtr&, const TokenLayout&)>;

    void listenToEditor();
    void redrawInMode(QlnTokenEditMode mode);
    int findCurrentToken() const;
    std::optional<KanteloModel::TokenInfo::Range> findSelectedText() const;
    Zorlin::Color getNarratorColor() const;
    void updateBlockMessage();

    // Edits, in TokenEditPanelEditing.cpp
    void addPointerHandlers();
    void onMouseDown(Zorlin::Vector2 point);
    void onMouseMove(Zorlin::Vector2 point);
    void onMouseUp(Zorlin::Vector2 point);
    void onMouseLeave();
    void beginGesture();
    void endGesture();
    void releaseTarget();
    void setSyllableValueAt(Zorlin::Vector2 point);
    std::optional<DurationHandle> hitTestDurationEdge(Zorlin::Vector2 point) const;
    void dragDurationEdge(const DurationHandle& handle, Zorlin::Vector2 point);
    void showResizeCursor(bool isResizing);

    void setUpPronEditBox();
    void beginPronEdit(const TokenLayout& token);
    void commitPronEdit();

    void addResetActions();
    void addResetActions(Zorlin::StringRef command, Zorlin::StringRef subject, const TokenReset& reset);
    void resetTokens(Zorlin::List<TokenLayout> tokens, const TokenReset& reset);

    ScriptPtr m_script;
    bool m_keepsTarget = false; ///< A gesture or the reading box is bound to that block.
    TokenRow m_row;
    TokenRowFigure m_rowFigure{GetFigure()};
    Zorlin::Ptr<Zorlin::MutableTextElement> m_message = GetFigure().AddNew<Zorlin::MutableTextElement>("Message");
    Zorlin::Ptr<Zorlin::GUI::TextBox> m_pronEditBox = AddNewChild<Zorlin::GUI::TextBox>("pronEditBox");

    int m_selectedToken = TokenRow::NoToken;
    int m_hoveredReading = TokenRow::NoToken;
    int m_labeledToken = TokenRow::NoToken;
    int m_retypedToken = TokenRow::NoToken; ///< The one under the reading box.

    /// From the press to the release: a drag of the handle if there is one, and otherwise a painting of pitches.
    std::unique_ptr<TokenEditScope> m_gesture;
    std::optional<DurationHandle> m_draggedHandle;
};

}
