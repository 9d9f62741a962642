#pragma once

#include "QuillonLib/Views/Common/EventConnections.h"
#include "QuillonLib/Views/ScriptEditor/LineNarratorSelectors.h"
#include "QuillonLib/Views/ScriptEditor/ScriptLineList.h"
#include "ZorlinGUI/Controls/ScopedTimer.h"
#include "ZorlinGUI/Widgets/TextInput.h"
#include "ZorlinGUI/Widgets/Widget.h"

#include <optional>

namespace Zorlin::GUI {
class Button;
class ScrollBar;
}

namespace Quillon {

class ProjectEditor;
class QlnSlide;
class ScriptEdits;

/// The editor of one slide's narration, with one line for each script block.
///
/// It keeps no text of its own: input becomes edits of the project editor, and the lines follow that editor's events.
/// The caret and the selection are the slide's. Undo and redo are left to the parents.
class SlideScriptEditor : public Zorlin::GUI::Widget, public Zorlin::GUI::TextInput {
public:
    /// Throws Zorlin::InvalidArgumentException for an empty editor.
    explicit SlideScriptEditor(std::shared_ptr<ProjectEditor> editor);
    ~SlideScriptEditor() override;

    /// May be empty.
    const std::shared_ptr<QlnSlide>& GetTargetSlide() const { return m_slide; }
    void SetTargetSlide(std::shared_ptr<QlnSlide> slide);

    /// Puts a wait marker at the caret, in one undo step. Does nothing for 0 seconds or less.
    void InsertWaitText(double seconds);

    void SetEditorFont(const Zorlin::Ptr<const Zorlin::Font>& font);
    /// Opens the font-size popup at a point of `anchor`.
    void ShowFontSizePanel(Widget* anchor, Zorlin::Vector2 position);

    const ScriptLineList& GetLines() const { return m_lines; }
    /// Where the origin of the lines lies in the widget.
    Zorlin::Vector2 GetTextOrigin() const;
    /// The frame around a line, in the widget.
    Zorlin::RectF GetLineRect(int line) const { return toBlockRect(m_lines.GetLine(line).GetBounds()); }
    /// The boundary before which dragged lines released at height y land; -1 where they stay.
    int getDropLineIndex(float y) const;
    /// One line for each of the target slide's warnings.
    Zorlin::String GetWarningText() const;

    /// Adds "Lines", "LineRects" and "Caret".
    Zorlin::Property::Value Inspect() const override;
    void UpdateSkinElements() override;
    void OnActivateTextInput() override;
    void SetCompostionRegion(const Zorlin::RectF& region) override;

private:
    class Figure;
    using Position = ScriptLineList::Position;

    static constexpr int NoLine = -1;
    /// The space above the caret's line when it is scrolled into view.
    static constexpr float ScrollMargin = 32;
    /// How far a line's frame starts above the line, at the full font scale.
    static constexpr float BlockRise = 8;

    struct LineDrag {
        Zorlin::List<int> lines;
        int dropIndex = NoLine; ///< A boundary between lines; 0 is above the first.
    };

    struct SpokenWord {
        int line = NoLine;
        int firstColumn = 0;
        int endColumn = 0;
    };

    // Following the project
    void listenToText();
    void listenToAppearance();
    bool isOnTargetSlide(const std::shared_ptr<QlnScript>& script) const;
    void syncLinesToTargetSlide();
    void refreshLine(const std::shared_ptr<QlnScript>& script, Zorlin::StringRef eventName, Zorlin::StringRef action);
    void analyze(const std::shared_ptr<QlnScript>& script);
    void applyFontSetting();
    SpokenWord getSpokenWord() const;

    // Layout and scrolling, in SlideScriptEditorLayout.cpp
    static float getEditorFontScale();
    Position getCaret() const;
    bool isActiveLine(int line) const;
    Zorlin::List<int> getActiveLines() const;
    ScriptLineList::Span getLinesInView() const;
    float getTextWidth() const;
    Zorlin::RectF toBlockRect(const Zorlin::RectF& bounds) const;
    Zorlin::RectF getActiveLinesRect() const;
    Zorlin::RectF getDragHandleRect() const;
    int findLineAt(Zorlin::Vector2 point) const;
    void updateLineLayout();
    void updateLineWidgets();
    void placeRemoveButton();
    void updateCompositionRegion();
    void scrollIntoView(float top, float bottom, float bottomMargin);
    void scrollToCaret();
    void followPreview();

    // Keyboard and clipboard, in SlideScriptEditorKeyboard.cpp
    void addKeyboardHandlers();
    /// Does nothing without a line to edit.
    /// False when the edit was refused for overfilling the slide, which the user is told.
    bool edit(const std::function<void(ScriptEdits&)>& action);
    void editOrReport(Zorlin::StringRef failureText, const std::function<void(ScriptEdits&)>& action);
    void handleInputText(Zorlin::StringRef text);
    void handleKeyDown(Zorlin::GUI::KeyEventArg& event);
    void moveCaret(Position (ScriptLineList::*step)(Position) const, bool extendSelection);
    void anchorSelection();
    void showCaret();
    void blink();

    // Mouse and drops, in SlideScriptEditorMouse.cpp
    void addMouseHandlers();
    void addDropHandlers();
    Position hitTestTextPosition(Zorlin::Vector2 point) const { return m_lines.HitTest(point - GetTextOrigin()); }
    void handleMouseDown(const Zorlin::GUI::MouseEventArg& event);
    bool pressLineIcon(Zorlin::Vector2 point);
    void beginGesture(const Zorlin::GUI::MouseEventArg& event);
    void continueGesture(Zorlin::Vector2 point);
    void scrollWithGesture();
    void finishGesture(Zorlin::Vector2 point);
    void cancelGesture();
    void dropLines(const LineDrag& drag);
    void hover(Zorlin::Vector2 point);
    void dropSound(const Zorlin::GUI::DropEventArg& event);

    const std::shared_ptr<ProjectEditor> m_editor;
    std::shared_ptr<QlnSlide> m_slide;
    ScriptLineList m_lines;
    Zorlin::Ptr<const Zorlin::Font> m_smallFont;

    Zorlin::Ptr<Zorlin::GUI::ScrollBar> m_vScroll;
    Zorlin::Ptr<Zorlin::GUI::Button> m_removeButton;
    LineNarratorSelectors m_narratorSelectors{*this, m_editor};
    std::unique_ptr<Figure> m_figure;

    bool m_caretVisible = true;
    std::uint64_t m_caretResetAt = 0;
    Position m_anchor; ///< The fixed end of a selection that is being extended.

    // A gesture is a selection with the mouse or a drag of lines.
    bool m_selecting = false;
    std::optional<LineDrag> m_lineDrag;
    Zorlin::Vector2 m_gesturePoint;
    std::optional<Zorlin::Vector2> m_hoverPoint;
    int m_dropTargetLine = NoLine; ///< Under a sound that is being dragged.

    Zorlin::GUI::ScopedTimer m_blinkTimer;
    Zorlin::GUI::ScopedTimer m_gestureTimer;
    EventConnections m_connections;
};

}
