#include "ZorlinGUI/Widgets/ShortcutKey.h"

#include "ZorlinGUI/Native/EventArgs.h"

#include <algorithm>

namespace Zorlin::GUI {

namespace {

enum class Use { WriteAndRead, Write, Read };

struct KeyName {
    int key;
    String name;
    Use use = Use::WriteAndRead;
};

struct Modifier {
    bool ShortcutKey::*flag;
    StringRef name;
};

// In the order in which they are written.
constexpr Modifier Modifiers[]{
    {&ShortcutKey::cmd, "⌘"}, {&ShortcutKey::ctrl, "Ctrl"}, {&ShortcutKey::shift, "Shift"}, {&ShortcutKey::alt, "Alt"}};

List<KeyName> makeKeyNames()
{
    using namespace VirtualKey;
    List<KeyName> names{{Back, "Back"}, {Tab, "Tab", Use::Write}, {Enter, "Enter"}, {Shift, "Shift", Use::Write},
        {Ctrl, "Ctrl", Use::Write}, {Alt, "Alt", Use::Write}, {Convert, "Convert"}, {Nonconvert, "Nonconvert"},
        {Modechange, "Modechange"}, {Space, "Space"}, {PageUp, "PageUp"}, {PageDown, "PageDown"}, {End, "End"},
        {Home, "Home"}, {Left, "Left"}, {Up, "Up"}, {Right, "Right"}, {Down, "Down"}, {Insert, "Insert"},
        {Delete, "Del"}, {Delete, "Delete", Use::Read}, {Plus, "+"}, {MainPlus, "+", Use::Write}, {Minus, "-"},
        {MainMinus, "-", Use::Write}, {Period, "."}, {MainPeriod, ".", Use::Write}, {Slash, "/"},
        {KeypadDivide, "/", Use::Write}, {Colon, ":"}, {Comma, ","}, {At, "@"}, {LeftBracket, "["}, {Backslash, "\\"},
        {RightBracket, "]"}, {Caret, "^"}, {Underscore, "_"}};
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        names.Add({letter, String(1, letter)});
    for (char digit = '0'; digit <= '9'; ++digit) {
        names.Add({digit, String(1, digit)});
        names.Add({Keypad0 + (digit - '0'), String(1, digit), Use::Write});
    }
    for (int number = 1; Function(number) <= F19; ++number)
        names.Add({Function(number), String::Format("F{}", number)});
    return names;
}

const KeyName* findKeyName(const auto& matches)
{
    static const List<KeyName> names = makeKeyNames();
    const auto found = std::ranges::find_if(names, matches);
    return found == names.end() ? nullptr : &*found;
}

// "+" both separates the words and names a key, which can only be the last word.
List<StringRef> splitIntoWords(StringRef text)
{
    if (!text.ends_with('+'))
        return text.Split("+");
    List<StringRef> words = StringRef(text.substr(0, text.size() - 1)).Split("+");
    words.Add("+");
    return words;
}

}

ShortcutKey ShortcutKey::FromEvent(const KeyEventArg& event)
{
    ShortcutKey result(event.key, event.ctrl, event.shift, event.alt);
    result.cmd = event.cmd;
    return result;
}

ShortcutKey ShortcutKey::Parse(StringRef text)
{
    ShortcutKey result;
    for (const StringRef untrimmed : splitIntoWords(text)) {
        const StringRef word = untrimmed.Trim();
        for (const Modifier& modifier : Modifiers)
            result.*modifier.flag |= word == modifier.name;
        if (const auto* entry = findKeyName([&](const KeyName& it) { return it.use != Use::Write && it.name == word; }))
            result.key = entry->key;
    }
    return result;
}

String ShortcutKey::ToString() const
{
    String text;
    for (const Modifier& modifier : Modifiers) {
        if (this->*modifier.flag)
            text += modifier.name + "+";
    }
    if (const auto* entry = findKeyName([&](const KeyName& it) { return it.use != Use::Read && it.key == key; }))
        text += entry->name;
    return text;
}

String ShortcutKey::ListToString(const KeySequence& keys)
{
    List<String> texts;
    for (const ShortcutKey& key : keys)
        texts.Add(key.ToString());
    return String::Join(texts, ", ");
}

}
