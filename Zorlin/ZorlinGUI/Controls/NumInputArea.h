#pragma once

#include "ZorlinCore/Event.h"
#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Graphics/LineElement.h"
#include "ZorlinCore/Graphics/RectElement.h"
#include "ZorlinGUI/Controls/CharInfo.h"
#include "ZorlinGUI/Controls/ScopedTimer.h"
#include "ZorlinGUI/Controls/TextPosition.h"

#include <limits>
#include <optional>
#include <span>

namespace Zorlin::GUI {

/// The editor inside a numeric input: one or more numbers side by side, with a comma between them. What is typed is
/// only text until its field is committed. The `line` of a TextPosition is here the field.
class NumInputArea {
public:
    using Converter = std::function<float(float)>;

    explicit NumInputArea(int fieldCount = 1);
    virtual ~NumInputArea() = default;

    Event<> ValueChanged;
    Event<> Changed; ///< The owner has to redraw.

    const Ptr<GroupElement>& GetRootGroup() const { return m_rootGroup; }

    // Settings

    void SetValueConverter(Converter toDisplay, Converter fromText);

    /// A negative number gives the shortest form.
    void SetDecimalPlaces(int decimals);
    void SetAlignment(HorizontalAlignment alignment);
    void SetWidth(float width);

    /// Where the text starts.
    void SetInset(Vector2 inset);

    /// The range that committed texts are limited to.
    void SetLimits(float minimum, float maximum);
    void SetFocused(bool focused);

    // Values

    float GetFieldValue(int index) const { return m_fields.at(index).value; }
    String GetFieldText(int index) const { return CharInfo::Join(m_fields.at(index).chars); }

    /// Stores the value without limits, and shows it in place of any typed text.
    void SetFieldValue(int index, float value);

    /// Turns the field's text into its value; a text that is refused gives way to the old value.
    void CommitField(int index);
    void CommitAllFields();

    // Editing

    /// False for a key that means nothing here.
    bool HandleKey(int key, bool shift);

    TextPosition GetCaret() const { return m_caret; }
    TextPosition HitTest(float x) const;
    float GetCharX(TextPosition position) const;
    void SetCaretToPoint(float x) { moveCaret(HitTest(x)); }

    bool HasSelection() const { return !m_selection.IsEmpty(); }
    void SetSelection(TextPosition a, TextPosition b);
    void SelectField(int index);
    void SelectAll();
    String GetSelectedText() const;

    /// A press of the pointer, and the moves that extend the selection from there.
    void BeginDrag(float x, bool keepAnchor);
    void DragTo(float x);

    /// Takes any text; the next commit makes sense of it.
    void InsertText(StringRef text);

    /// Acts on the caret's field only.
    void DeleteSelection();

protected:
    virtual void Layout();
    virtual void UpdateVisuals();

    /// Empty for a text that is not wholly one number, an empty one too, and for a number that a float cannot hold.
    virtual std::optional<float> ParseText(StringRef text) const;
    virtual String FormatValue(float value) const;

private:
    struct Field {
        float value = 0;
        List<CharInfo> chars;
        float x = 0;
    };

    TextPosition fieldEnd(int index) const { return {index, m_fields[index].chars.Count()}; }
    String formatInExponentForm(float value) const;
    float getFieldWidth() const;
    static float getTextWidth(std::span<const CharInfo> characters);
    TextPosition clamp(TextPosition position) const;
    std::pair<int, int> selectedColumns(int index) const;
    void updateCharInfo(int index);
    void updateAllCharInfo();
    void moveCaret(TextPosition target);
    void moveCaretLeft();
    void moveCaretRight();
    void handleArrowKey(bool isLeft, bool shift);
    void deleteCharacter(bool backward);
    void updateGlyphs();
    void refresh();

    List<Field> m_fields;
    List<CharInfo> m_separatorChars;
    TextLayout m_layout;
    Converter m_toDisplay = std::identity();
    Converter m_fromText = std::identity();
    int m_decimals = -1;
    float m_minimum = std::numeric_limits<float>::lowest();
    float m_maximum = std::numeric_limits<float>::max();

    HorizontalAlignment m_alignment = HorizontalAlignment::Left;
    Vector2 m_inset{5, 5};
    float m_width = 0;

    TextPosition m_caret;
    TextPosition m_anchor;
    TextRange m_selection;
    bool m_focused = false;
    bool m_caretVisible = true;

    Ptr<GroupElement> m_rootGroup = MakePtr<GroupElement>();
    Ptr<RectElement> m_selectionRect = m_rootGroup->AddNew<RectElement>();
    Ptr<CharactersElement> m_characters = m_rootGroup->AddNew<CharactersElement>();
    Ptr<LineElement> m_caretLine = m_rootGroup->AddNew<LineElement>();
    ScopedTimer m_blinkTimer;
};

}
