/*
 * Edits one or more numbers that stand side by side as rows of shaped characters. A field has a
 * committed value and the characters shown, and the two may differ while something is typed, until
 * CommitField parses the text, limits the number and formats it anew. Caret, anchor and selection
 * are positions of a field index, called line, and a column. Changes of the text or the width end
 * in Layout, which brings these positions back into range, places the characters and refreshes the
 * drawn elements.
 */
#include "ZorlinGUI/Controls/NumInputArea.h"

#include "ZorlinGUI/Controls/TextEntry.h"
#include "ZorlinGUI/Native/VirtualKey.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

#include <charconv>

namespace Zorlin::GUI {

namespace {

constexpr float Step = 1;
constexpr StringRef SeparatorText = ",";
constexpr int SeparatorKey = VirtualKey::Comma;
constexpr Color SeparatorColor = Color::FromBytes(105, 105, 105);

std::optional<char> characterOfKey(int key)
{
    if (key >= '0' && key <= '9')
        return static_cast<char>(key);
    if (key >= VirtualKey::Keypad0 && key <= VirtualKey::Keypad9)
        return static_cast<char>('0' + key - VirtualKey::Keypad0);
    if (key == VirtualKey::Plus || key == VirtualKey::MainPlus)
        return '+';
    if (key == VirtualKey::Minus || key == VirtualKey::MainMinus)
        return '-';
    if (key == VirtualKey::Period || key == VirtualKey::MainPeriod)
        return '.';
    // The exponent form, which the field shows itself for long numbers: without it 1e400 would read as 1400.
    if (key == 'E')
        return 'e';
    return std::nullopt;
}

void placeInRow(List<CharInfo>& chars, Vector2 pen)
{
    for (CharInfo& character : chars) {
        character.x = pen.x;
        character.y = pen.y;
        pen.x += character.advance;
    }
}

}

// There is at least one field, because the width is divided by the field count and the caret needs
// a field to stand in.
NumInputArea::NumInputArea(int fieldCount)
    : m_fields(std::max(fieldCount, 1))
{
    m_layout.SetFont(CurrentSkin().GetNormalFont());
    m_separatorChars = CharInfo::Shape(m_layout, SeparatorText);
    updateAllCharInfo();
    m_blinkTimer.Start(GetCaretBlinkTime(), [this] {
        m_caretVisible = !m_caretVisible;
        if (m_focused)
            refresh();
    });
}

void NumInputArea::SetValueConverter(Converter toDisplay, Converter fromText)
{
    m_toDisplay = std::move(toDisplay);
    m_fromText = std::move(fromText);
    updateAllCharInfo();
}

void NumInputArea::SetDecimalPlaces(int decimals)
{
    m_decimals = decimals;
    updateAllCharInfo();
}

void NumInputArea::SetAlignment(HorizontalAlignment alignment)
{
    m_alignment = alignment;
    Layout();
}

void NumInputArea::SetWidth(float width)
{
    m_width = width;
    // What is being typed stays as it is.
    if (m_focused)
        Layout();
    else
        updateAllCharInfo();
}

void NumInputArea::SetInset(Vector2 inset)
{
    m_inset = inset;
    Layout();
}

void NumInputArea::SetLimits(float minimum, float maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void NumInputArea::SetFocused(bool focused)
{
    m_focused = focused;
    m_caretVisible = true;
    refresh();
}

String NumInputArea::FormatValue(float value) const
{
    return String::FromFloat(m_toDisplay(value), m_decimals);
}

// Reads a number in the unit shown and returns it in the stored one. from_chars refuses a leading
// plus, so one is taken off, but "+-5" keeps it and fails. Empty text, "12a", "inf", an overflow
// such as 1e400 and a NaN from the converter all give nothing.
std::optional<float> NumInputArea::ParseText(StringRef text) const
{
    text = text.Trim();
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    float number = 0;
    const char* const end = text.data() + text.size();
    // A part of the text would be another number than the one typed, so all of it has to be the number.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end || !std::isfinite(number))
        return std::nullopt;
    const float value = m_fromText(number);
    return std::isnan(value) ? std::nullopt : std::optional(value);
}

void NumInputArea::SetFieldValue(int index, float value)
{
    if (!m_fields.IsValidIndex(index))
        return;
    // The new value is stored before ValueChanged, whose handler may set the field again.
    // updateCharInfo then reads the value from the field and not from the parameter, so the text
    // shows what the handler left. An equal value is formatted too, which clears away typed text.
    if (std::exchange(m_fields[index].value, value) != value)
        ValueChanged();
    updateCharInfo(index);
}

void NumInputArea::CommitField(int index)
{
    if (!m_fields.IsValidIndex(index))
        return;
    const auto number = ParseText(GetFieldText(index));
    // Text that is no number brings the last value back. With limits of 0 and 100, 250 becomes 100
    // and -3 becomes 0. Should the minimum be above the maximum, the minimum wins, where
    // std::clamp would be undefined.
    SetFieldValue(index, number ? std::max(std::min(*number, m_maximum), m_minimum) : m_fields[index].value);
}

void NumInputArea::CommitAllFields()
{
    for (int index = 0; index < m_fields.Count(); ++index)
        CommitField(index);
}

// A number that its field has no room for would show only a part of its digits, which reads as another number: such a
// number is shown in exponent form where that is narrower.
void NumInputArea::updateCharInfo(int index)
{
    const float value = m_fields[index].value;
    List<CharInfo> characters = CharInfo::Shape(m_layout, FormatValue(value));
    if (const float width = getTextWidth(characters); width > getFieldWidth()) {
        List<CharInfo> exponentForm = CharInfo::Shape(m_layout, formatInExponentForm(value));
        // If neither form fits, the narrower one is shown, and the plain one on a tie.
        if (getTextWidth(exponentForm) < width)
            characters = std::move(exponentForm);
    }
    m_fields[index].chars = std::move(characters);
    Layout();
}

String NumInputArea::formatInExponentForm(float value) const
{
    const float shown = m_toDisplay(value);
    // With 2 decimals 1500 gives 1.50e+03; a negative count sets no precision.
    return m_decimals < 0 ? String::Format("{:e}", shown) : String::Format("{:.{}e}", shown, m_decimals);
}

float NumInputArea::getFieldWidth() const
{
    // A width of 200 with an inset of 4 and three fields gives each (200 - 8) / 3 = 64.
    return (m_width - 2 * m_inset.x) / static_cast<float>(m_fields.Count());
}

float NumInputArea::getTextWidth(std::span<const CharInfo> characters)
{
    float width = 0;
    for (const CharInfo& character : characters)
        width += character.advance;
    return width;
}

// Formats from the committed values, so text that was typed and not yet committed is lost.
void NumInputArea::updateAllCharInfo()
{
    for (int index = 0; index < m_fields.Count(); ++index)
        updateCharInfo(index);
}

bool NumInputArea::HandleKey(int key, bool shift)
{
    const int field = m_caret.line;
    if (key == SeparatorKey || key == VirtualKey::Enter) {
        CommitField(field);
        SelectField(std::min(field + 1, m_fields.Count() - 1));
    } else if (key == VirtualKey::Left || key == VirtualKey::Right) {
        handleArrowKey(key == VirtualKey::Left, shift);
    } else if (key == VirtualKey::Up || key == VirtualKey::Down) {
        SetFieldValue(field, m_fields[field].value + (key == VirtualKey::Up ? Step : -Step));
    } else if (key == VirtualKey::Delete || key == VirtualKey::Back) {
        deleteCharacter(key == VirtualKey::Back);
    } else if (const auto character = characterOfKey(key)) {
        InsertText({&*character, 1});
    } else {
        return false;
    }
    return true;
}

// With Shift the first step sets the anchor at the caret and later steps keep it, so the selection
// grows or shrinks from that point. Without Shift the selection is dropped and the caret still
// moves.
void NumInputArea::handleArrowKey(bool isLeft, bool shift)
{
    if (!shift)
        m_selection = {};
    else if (!HasSelection())
        m_anchor = m_caret;
    isLeft ? moveCaretLeft() : moveCaretRight();
    if (shift)
        SetSelection(m_anchor, m_caret);
}

void NumInputArea::moveCaretLeft()
{
    // A copy, because the commit below lays the fields out and may clamp m_caret.
    const auto [field, column] = m_caret;
    // At the start of the first field this asks for column -1, which moveCaret clamps to 0.
    if (column > 0 || field == 0)
        return moveCaret({field, column - 1});
    CommitField(field);
    moveCaret(fieldEnd(field - 1));
}

void NumInputArea::moveCaretRight()
{
    const auto [field, column] = m_caret;
    if (m_caret < fieldEnd(field) || field == m_fields.Count() - 1)
        return moveCaret({field, column + 1});
    CommitField(field);
    moveCaret({field + 1, 0});
}

void NumInputArea::moveCaret(TextPosition target)
{
    m_caret = clamp(target);
    m_caretVisible = true;
    refresh();
}

TextPosition NumInputArea::clamp(TextPosition position) const
{
    const int field = std::clamp(position.line, 0, m_fields.Count() - 1);
    return {field, std::clamp(position.column, 0, fieldEnd(field).column)};
}

// The middle of a character divides its two sides: with one from 10 to 18, x = 14 gives its own
// column and x = 15 the next. A point before the start of a later field belongs to the end of the
// field on its left, and one past all text to the end of the last field.
TextPosition NumInputArea::HitTest(float x) const
{
    for (int field = 0; field < m_fields.Count(); ++field) {
        const List<CharInfo>& chars = m_fields[field].chars;
        if (field > 0 && x < m_fields[field].x)
            return fieldEnd(field - 1);
        for (int column = 0; column < chars.Count(); ++column) {
            if (x <= chars[column].x + chars[column].advance / 2)
                return {field, column};
        }
    }
    return fieldEnd(m_fields.Count() - 1);
}

float NumInputArea::GetCharX(TextPosition position) const
{
    const auto [field, column] = clamp(position);
    return column == 0 ? m_fields[field].x : m_fields[field].chars[column - 1].Right();
}

void NumInputArea::SetSelection(TextPosition a, TextPosition b)
{
    m_selection = TextRange::Between(clamp(a), clamp(b));
    refresh();
}

void NumInputArea::SelectField(int index)
{
    if (!m_fields.IsValidIndex(index))
        return;
    // The anchor is at the start and the caret at the end, so Shift+Left then shortens the
    // selection from its end.
    m_anchor = {index, 0};
    m_selection = {m_anchor, fieldEnd(index)};
    moveCaret(m_selection.end);
}

void NumInputArea::SelectAll()
{
    SetSelection({}, fieldEnd(m_fields.Count() - 1));
}

// The columns selected within one field, the second exclusive. For a selection from column 2 of
// field 0 to column 1 of field 2, field 0 gives 2 to its end, field 1 its whole text and field 2
// gives 0 to 1.
std::pair<int, int> NumInputArea::selectedColumns(int index) const
{
    const auto [start, end] = m_selection;
    return {start.line == index ? start.column : 0, end.line == index ? end.column : fieldEnd(index).column};
}

String NumInputArea::GetSelectedText() const
{
    List<String> pieces;
    for (int index = m_selection.start.line; index <= m_selection.end.line; ++index) {
        const auto [from, to] = selectedColumns(index);
        pieces.Add(CharInfo::Join(std::span(m_fields[index].chars).subspan(from, to - from)));
    }
    return String::Join(pieces, ", ");
}

// With keepAnchor the old anchor stays, and the next DragTo selects from there to the new point.
void NumInputArea::BeginDrag(float x, bool keepAnchor)
{
    SetCaretToPoint(x);
    if (keepAnchor)
        return;
    m_anchor = m_caret;
    SetSelection({}, {});
}

void NumInputArea::DragTo(float x)
{
    SetCaretToPoint(x);
    SetSelection(m_anchor, m_caret);
}

void NumInputArea::InsertText(StringRef text)
{
    const List<CharInfo> inserted = CharInfo::Shape(m_layout, text);
    // Comes before the insertion point is read, because it moves the caret to where the selected
    // text began.
    DeleteSelection();
    List<CharInfo>& chars = m_fields[m_caret.line].chars;
    chars.insert(chars.begin() + m_caret.column, inserted.begin(), inserted.end());
    m_caret.column += inserted.Count();
    m_caretVisible = true;
    Layout();
}

void NumInputArea::DeleteSelection()
{
    if (!HasSelection())
        return;
    // A selection over several fields loses only its part in the caret's field, so fields are
    // never joined.
    const auto [from, to] = selectedColumns(m_caret.line);
    List<CharInfo>& chars = m_fields[m_caret.line].chars;
    chars.erase(chars.begin() + from, chars.begin() + to);
    m_caret.column = from;
    m_selection = {};
    Layout();
}

void NumInputArea::deleteCharacter(bool backward)
{
    if (HasSelection())
        return DeleteSelection();
    if (backward && m_caret.column == 0)
        return moveCaretLeft();
    // Once Backspace has stepped back, both keys remove the character at the caret. In "123" with
    // the caret at column 2, Backspace goes to column 1 and removes the 2. Delete at the end of a
    // field removes nothing.
    if (backward)
        --m_caret.column;
    if (m_caret < fieldEnd(m_caret.line))
        m_fields[m_caret.line].chars.RemoveAt(m_caret.column);
    Layout();
}

void NumInputArea::Layout()
{
    // A field that has been formatted anew may be shorter than it was.
    m_caret = clamp(m_caret);
    m_anchor = clamp(m_anchor);
    m_selection = {clamp(m_selection.start), clamp(m_selection.end)};

    const float columnWidth = getFieldWidth();
    float columnLeft = m_inset.x;
    for (Field& field : m_fields) {
        field.x = columnLeft + AlignmentOffset(m_alignment, columnWidth - getTextWidth(field.chars));
        placeInRow(field.chars, {field.x, m_inset.y});
        columnLeft += columnWidth;
    }
    refresh();
}

void NumInputArea::updateGlyphs()
{
    std::vector<CharactersElement::Character> glyphs;
    for (int index = 0; index < m_fields.Count(); ++index) {
        for (const CharInfo& character : m_fields[index].chars)
            character.AppendGlyphs(glyphs, CurrentStyle().TextBox.TextColor.Normal);
        if (index == m_fields.Count() - 1)
            break;
        // The separator follows the field's last character directly. One set of characters serves
        // every gap, as its glyphs are added before it is moved to the next.
        placeInRow(m_separatorChars, {GetCharX(fieldEnd(index)), m_inset.y});
        for (const CharInfo& character : m_separatorChars)
            character.AppendGlyphs(glyphs, SeparatorColor);
    }
    m_characters->SetFont(m_layout.GetFont());
    m_characters->SetCharacters(glyphs);
}

void NumInputArea::UpdateVisuals()
{
    updateGlyphs();

    const float lineHeight = GetEditLineHeight(m_layout.GetFont());
    const float caretX = GetCharX(m_caret);
    m_caretLine->SetVisible(m_focused && m_caretVisible);
    SetLine(*m_caretLine, {caretX, m_inset.y}, {caretX, m_inset.y + lineHeight}, 1, Color::Black());

    const float selectionLeft = GetCharX(m_selection.start);
    m_selectionRect->SetVisible(HasSelection());
    SetBox(*m_selectionRect, {selectionLeft, m_inset.y, GetCharX(m_selection.end) - selectionLeft, lineHeight},
        CurrentStyle().NumInput.SelectRangeColor.Normal);
}

void NumInputArea::refresh()
{
    // The elements are brought up to date first, so that a handler of Changed which redraws, as
    // NumInput's does, finds them current.
    UpdateVisuals();
    Changed();
}

}
