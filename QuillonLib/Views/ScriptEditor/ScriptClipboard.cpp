/*
 * Puts the selected parts of script blocks on the clipboard in two forms at once, JSON in the
 * editor's own format and plain text, and pastes whichever form it finds, the blocks first. Both
 * ways of pasting run through one template, which adds up the bytes, checks the room, and then
 * removes the selection and inserts line by line through ScriptEdits.
 */
#include "QuillonLib/Views/ScriptEditor/ScriptClipboard.h"

#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Views/ScriptEditor/ScriptEdits.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinGUI/Native/Clipboard.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

QlnScriptList readScripts(const MemoryStream& data, const ProjectEditor& editor)
{
    const auto document = Property::Value::ParseJson(data.GetView());
    QlnScriptList scripts = DeserializeScripts(document, editor.GetNotifyReceiver());
    if (scripts.IsEmpty())
        ZORLIN_THROW(InvalidFormatException("failed to deserialize clipboard data"));
    return scripts;
}

std::int64_t getBytes(const ScriptPtr& script)
{
    // A null block counts as no bytes, in line with InsertScript, which skips it.
    return script ? std::ssize(script->Text) : 0;
}

std::int64_t getBytes(StringRef text)
{
    return std::ssize(text);
}

template <typename Line, typename Insert>
void pasteLines(
    const std::shared_ptr<ProjectEditor>& editor, ScriptEdits& edits, const List<Line>& lines, Insert insert)
{
    std::int64_t bytes = 0;
    for (const Line& line : lines)
        bytes += getBytes(line);
    // Comes before the edit group and the removal, so that a paste that is too long throws while
    // the selection is still there.
    edits.RequireRoomInPlaceOfSelection(bytes);

    editor->BeginEditGroup();
    const ProjectEditor::EditScope scope(editor);
    edits.RemoveSelection();
    for (int index = 0; index < lines.Count(); ++index) {
        // The break goes in front of a line, so three lines make two breaks, and the text behind
        // the caret ends up after the last one.
        if (index > 0)
            edits.InsertNewLine(true);
        std::invoke(insert, edits, lines[index]);
    }
}

}

void CopySelectedScripts(ProjectEditor& editor, ScriptEdits& edits, bool cut)
{
    const QlnScriptList scripts = edits.GetSelectedScripts();
    if (scripts.IsEmpty())
        return;

    List<StringRef> texts;
    for (const ScriptPtr& script : scripts)
        texts.Add(script->Text);
    const String document = SerializeScripts(scripts).ToJsonString();
    const String text = String::Join(texts, "\r\n");
    Clipboard::SetData({{editor.GetClipboardFormat(), document}, {DataFormats::Text, text}});

    if (cut) {
        editor.BeginEditGroup();
        edits.RemoveSelection();
    }
}

void PasteScripts(const std::shared_ptr<ProjectEditor>& editor, ScriptEdits& edits)
{
    // The blocks are read before pasteLines is entered, so damaged data throws before any edit and
    // does not fall back to the text.
    if (const auto data = Clipboard::GetData(editor->GetClipboardFormat()))
        pasteLines(editor, edits, readScripts(*data, *editor), &ScriptEdits::InsertScript);
    else if (const String text = Clipboard::GetText(); !text.IsEmpty())
        pasteLines(editor, edits, text.Replace("\r", "").Split("\n"), &ScriptEdits::InsertText);
}

}
