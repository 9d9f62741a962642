#pragma once

// What the controls that edit text have in common.

#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinGUI/Controls/TextLine.h"
#include "ZorlinGUI/Native/EventArgs.h"
#include "ZorlinGUI/Widgets/ActionEventWithShortcutKey.h"

namespace Zorlin::GUI {

/// The milliseconds between two phases of the caret. It is positive also on a desktop whose carets do not blink,
/// because the tick ends undo steps too.
std::uint32_t GetCaretBlinkTime();

/// The height of a row of editable text; 0 without a font.
float GetEditLineHeight(const Ptr<const Font>& font);

/// Such a character is never inserted.
bool IsControlCharacter(char32_t codePoint);

/// The characters of a composition, each in the colour of its conversion state.
List<CompCharInfo> ShapeComposition(TextLayout& layout, const List<CompositionSegment>& segments);

/// An action with the label and the keys that the GUI manager has registered for the command.
Ptr<ActionEventWithShortcutKey> CreateCommandAction(
    StringRef command, ActionEvent::Action action, ActionEvent::Predicate canExecute = {});

}
