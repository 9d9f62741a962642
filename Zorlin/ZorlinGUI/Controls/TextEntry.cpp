#include "ZorlinGUI/Controls/TextEntry.h"

#include "ZorlinGUI/Frames/GUIManager.h"

namespace Zorlin::GUI {

namespace {

Color compositionColor(CompositionAttribute attribute)
{
    switch (attribute) {
    case CompositionAttribute::TargetConverted:
        return Color::FromBytes(0, 128, 0);
    case CompositionAttribute::Converted:
        return Color::FromBytes(255, 0, 0);
    case CompositionAttribute::TargetNotConverted:
        return Color::FromBytes(255, 255, 0);
    default:
        return Color::FromBytes(0, 0, 255);
    }
}

}

float GetEditLineHeight(const Ptr<const Font>& font)
{
    return font ? font->GetAscender() - font->GetDescender() : 0;
}

bool IsControlCharacter(char32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

List<CompCharInfo> ShapeComposition(TextLayout& layout, const List<CompositionSegment>& segments)
{
    List<CompCharInfo> composition;
    for (const CompositionSegment& segment : segments) {
        for (CharInfo& character : CharInfo::Shape(layout, segment.text))
            composition.Add({std::move(character), compositionColor(segment.attribute)});
    }
    return composition;
}

Ptr<ActionEventWithShortcutKey> CreateCommandAction(
    StringRef command, ActionEvent::Action action, ActionEvent::Predicate canExecute)
{
    const GUIManager& manager = GUIManager::GetInstance();
    return MakePtr<ActionEventWithShortcutKey>(command, manager.GetCommandLabel(command), std::move(action),
        std::move(canExecute), manager.GetShortcutKeys(command));
}

}
