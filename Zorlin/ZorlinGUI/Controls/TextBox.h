#pragma once

#include "ZorlinCore/Commands/CommandManager.h"
#include "ZorlinCore/Graphics/LineElement.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/ScrollBar.h"
#include "ZorlinGUI/Controls/TextLineList.h"
#include "ZorlinGUI/Widgets/TextInput.h"
#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

namespace Zorlin::GUI {

/// The elements of a text box that the skin arranges.
struct TextBoxSkinParts {
    Ptr<GroupElement> content; ///< Holds the text and the caret, and is moved by the scroll offset.
    Ptr<GroupElement> lines; ///< Holds the content, and is inset by the padding and clipped.
    Ptr<LineElement> caret;
    Vector2 scrollOffset;
    SizeF visibleSize; ///< Of the area that the padding, the scroll bar and the clear button leave.
    bool caretOn = false;
};

/// Text entry with its own undo history, clipboard, context menu and input-method display. A multi-line box wraps
/// between any two characters and scrolls vertically; a single-line box scrolls sideways to follow the caret.
class TextBox : public Widget, public TextInput, public WidthScalableLayoutSupport {
public:
    explicit TextBox(bool multiLine = false, bool readOnly = false);

    Event<> TextChanged; ///< After SetText, and after each edit, undo and redo of the user's.
    Event<> EnterPressed; ///< Only in a single-line box.

    /// The lines joined with "\n", without the composition in progress.
    String GetText() const override;

    /// Puts the caret at the start and forgets the undo history. A single-line box drops the line breaks.
    void SetText(StringRef text) override;

    bool IsMultiLine() const { return m_multiLine; }
    bool IsReadOnly() const { return m_readOnly; }

    /// Whether there is neither text nor a composition.
    bool IsEmpty() const;

    /// The hint that is shown while the box is empty.
    const String& GetPlaceholder() const { return m_placeholder; }
    void SetPlaceholder(StringRef text);

    bool IsNoBorder() const { return m_noBorder; }
    void SetNoBorder(bool noBorder);

    /// The space at the left and right (x), and at the top and bottom (y).
    Vector2 GetPadding() const { return m_padding; }
    void SetPadding(Vector2 padding);

    const Ptr<const Font>& GetFont() const { return m_measureLayout.GetFont(); }

    /// The button that empties the box. It is hidden at first, and whoever shows it gives it an icon.
    const Ptr<Button>& GetClearButton() const { return m_clearButton; }
    void SetClearButtonVisible(bool visible);

    TextPosition GetCaret() const { return m_caret; }

    /// The top of the caret, relative to the start of the text.
    Vector2 GetCaretPoint() const;
    TextPosition PointToCaret(Vector2 point) const;

    bool IsRangeSelected() const { return !m_selection.IsEmpty(); }
    String GetSelectedText() const { return m_lines.GetText(m_selection); }

    /// The caret stays where it is.
    void SelectAll();
    /// Selects nothing.
    void MoveCaretToEnd();

    Property::Value Inspect() const override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;
    void OnActivateTextInput() override;

private:
    class ReplaceCommand;
    class InsertStringCommand;
    class RemoveInLineCommand;
    class RemoveSelectRangeCommand;
    class NewLineCommand;
    class ConcatLineCommand;
    enum class Direction { Backward, Forward };

    // Layout and drawing
    float lineHeight() const;
    Vector2 contentOrigin() const { return m_padding + m_scrollOffset; }
    RectF textArea() const;
    RectF visibleArea() const;
    TextBoxSkinParts skinParts() const;
    TextFragment shapeLines(StringRef text);
    std::span<CompCharInfo> compositionIn(int line);
    void updateLineLayout();
    void updateScrollBar(float textHeight);
    void limitSidewaysScroll();
    void updateLineSkin(int index);
    void ensureCaretVisible();
    void updateCompositionRegion();

    /// What follows every change of the text.
    void refresh(TextPosition caret, const TextRange& selection = {});

    // Caret and selection, in TextBoxCaret.cpp
    void addCaretHandlers();
    void moveCaret(TextPosition target);
    void selectToCaret();
    void moveCaretByRow(Direction direction);
    void handleArrowKey(KeyEventArg& event);
    void handleMouseDown(const MouseEventArg& event);
    void dragTo(Vector2 point);
    void endDrag();
    void blink();

    // Editing, in TextBoxEditing.cpp
    void addEditingHandlers();
    void addEditCommandHandlers();
    void handleInputText(StringRef text);
    void handleComposition(const CompositionTextEventArg& event);
    void typeCharacter(StringRef cluster);
    void insertNewLine();
    void deleteCharacter(Direction direction);
    bool canDeleteSelection() const { return IsRangeSelected() && !m_readOnly; }
    void deleteSelection();
    void copySelection(bool cut);
    void paste();
    void showContextMenu(Vector2 position);

    template <typename Command, typename... Arguments>
    void perform(Arguments... arguments);

    bool m_multiLine;
    bool m_readOnly;
    bool m_noBorder = false;
    Vector2 m_padding;
    String m_placeholder;

    TextLayout m_measureLayout;
    float m_lineEndWidth = 0; ///< Of a selected line break.
    TextLineList m_lines;
    List<CompCharInfo> m_composition;
    CommandManager m_commandManager;

    TextPosition m_caret;
    TextPosition m_anchor; ///< The fixed end of a selection that is being extended.
    TextRange m_selection;
    bool m_caretVisible = true;
    Vector2 m_dragPoint;
    bool m_dragging = false;
    Vector2 m_scrollOffset; ///< 0 or negative.

    Ptr<ScrollBar> m_vScroll;
    Ptr<Button> m_clearButton;
    Ptr<GroupElement> m_viewGroup = MakePtr<GroupElement>();
    Ptr<GroupElement> m_scrollGroup;
    Ptr<LineElement> m_caretLine;

    ScopedTimer m_blinkTimer;
    ScopedTimer m_dragTimer;
};

}
