// The script editor's clicks, its two gestures (selecting, and dragging lines), and the sounds dropped on it.

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Model/QlnScriptSE.h"
#include "QuillonLib/Views/ScriptEditor/ScriptEdits.h"
#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "QuillonLib/Views/ScriptEditor/TextLineFigure.h"
#include "QuillonLib/Views/SoundLibrary/SeSettingPopup.h"
#include "ZorlinGUI/Controls/ScrollBar.h"
#include "ZorlinGUI/Frames/GUIManager.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

// Turns presses, moves and releases into a selection or a drag of lines, and accepts sounds
// dropped on a line. A left press first tries the icons of the line, then starts a gesture; moves
// go to continueGesture(), and the release ends it through finishGesture(). While a gesture runs,
// a timer repeats the last point so that the view scrolls even when the pointer rests. A selection
// is written to the slide as it grows, but dragged lines move only on release.
constexpr std::uint32_t AutoScrollIntervalMs = 40;

DataFormat getSoundFormat()
{
    return QuillonApplication::GetInstance().AudioItemClipboardFormat;
}

/// Empty when the drag carries anything but the key of a sound.
String readSoundKey(DropInfo& drag)
{
    const Ptr<DropData> data = drag.GetData(getSoundFormat());
    Property::ParseResult result;
    // Missing data is parsed as an empty string. The parse result is not looked at, because a
    // missing or non-string member already gives an empty key.
    const auto value = Property::Value::ParseJson(data ? data->GetBytes() : String(), result);
    const auto* key = value.FindMember("pathString");
    return key && key->IsString() ? key->AsString() : String();
}

}

void SlideScriptEditor::addMouseHandlers()
{
    MouseDown += [this](const MouseEventArg& event) { handleMouseDown(event); };
    MouseMove += [this](const MouseEventArg& event) {
        // Hovering is left out during a gesture, so it cannot change the cursor or the hover point
        // meanwhile.
        if (m_selecting || m_lineDrag)
            continueGesture(event.Position());
        else
            hover(event.Position());
    };
    MouseUp += [this](const MouseEventArg& event) { finishGesture(event.Position()); };
    MouseLeave += [this] { m_hoverPoint.reset(); };
    MouseWheel += [this](MouseWheelEventArg& event) { m_vScroll->ScrollByWheel(event); };
}

void SlideScriptEditor::handleMouseDown(const MouseEventArg& event)
{
    // Everything below looks up a line under the pointer, so at least one must exist.
    if (m_lines.Count() == 0)
        return;
    if (event.left) {
        // The icons go first, so that a click on one neither moves the caret nor drops the
        // selection.
        if (!pressLineIcon(event.Position()))
            beginGesture(event);
    } else if (event.right) {
        // The selection is left alone, so a right click can put the caret outside it.
        m_slide->SetCaret(hitTestTextPosition(event.Position()));
    }
    showCaret();
}

bool SlideScriptEditor::pressLineIcon(Vector2 point)
{
    // The icon rectangles are moved by the scroll offset alone. The text's left edge is not added,
    // as it is for positions in the text.
    const Vector2 scroll{0, GetTextOrigin().y};
    const TextLine& line = m_lines.GetLine(hitTestTextPosition(point).y);
    const ScriptPtr script = line.GetScript();

    const RectF seIcon = TextLineFigure::GetSeIconRect(line).Translated(scroll);
    // Without a sound the icon does not take the press, which then goes on to the mute icon or to
    // a gesture.
    if (seIcon.Contains(point) && script->SE->GetState() != QlnSeState::NoSound) {
        // Keeps changes made in the popup out of the undo step of earlier typing.
        m_editor->BeginEditGroup();
        const auto popup = MakePtr<SeSettingPopup>(script, m_editor);
        popup->ShowPopup(this, {seIcon.Right(), seIcon.y}, [](const Ptr<Widget>&, int) {});
        return true;
    }
    if (TextLineFigure::GetMuteIconRect(line).Translated(scroll).Contains(point)) {
        edit([&](ScriptEdits& edits) { edits.ToggleMute(script); });
        return true;
    }
    return false;
}

void SlideScriptEditor::beginGesture(const MouseEventArg& event)
{
    // Ends a gesture whose release never arrived, before its state is overwritten.
    cancelGesture();
    m_gesturePoint = event.Position();
    m_gestureTimer.Start(AutoScrollIntervalMs, [this] { scrollWithGesture(); });
    if (getDragHandleRect().Contains(m_gesturePoint)) {
        // The lines are fixed at the press. The drop index stays NoLine until continueGesture()
        // first runs.
        m_lineDrag = {getActiveLines()};
        return;
    }

    m_selecting = true;
    // Must come before the caret is set, since the anchor is found by comparing the old caret with
    // the ends of the selection.
    if (m_slide->HasSelection())
        anchorSelection();
    const Position position = hitTestTextPosition(m_gesturePoint);
    m_slide->SetCaret(position);
    // With Shift the old selection stays for now. continueGesture() stretches it from the anchor
    // to the new caret at the next move, tick or release.
    if (!event.shift) {
        m_anchor = position;
        m_slide->SetSelectRange({}, {});
    }
}

void SlideScriptEditor::continueGesture(Vector2 point)
{
    m_gesturePoint = point;
    if (m_lineDrag) {
        m_lineDrag->dropIndex = getDropLineIndex(point.y);
    } else if (m_selecting) {
        m_slide->SetCaret(hitTestTextPosition(point));
        m_slide->SetSelectRange(m_anchor, getCaret());
        SetCursor(MouseCursor::GetSystemCursor(MouseCursor::Kind::IBeam));
    }
    showCaret();
}

void SlideScriptEditor::scrollWithGesture()
{
    // A dialog may have taken the release.
    if (GUIManager::GetInstance().GetMouseCapture() != this)
        return cancelGesture();

    // The same point can lie over other text after a scroll, so the caret or the drop boundary is
    // worked out again at each tick.
    continueGesture(m_gesturePoint);
    if (m_selecting) {
        // The boundary below the last line equals the line count and names no line, so it causes
        // no scrolling.
        scrollToCaret();
    } else if (m_lineDrag && m_lines.HasLine(m_lineDrag->dropIndex)) {
        const RectF target = GetLineRect(m_lineDrag->dropIndex);
        scrollIntoView(target.y, target.Bottom(), ScrollMargin);
    }
}

void SlideScriptEditor::finishGesture(Vector2 point)
{
    // Takes in the release point first, so that the drop uses it and not the last move.
    continueGesture(point);
    // Copied because cancelGesture() clears the drag. The gesture ends before the edit, which may
    // open a message box.
    const std::optional<LineDrag> drag = m_lineDrag;
    cancelGesture();
    if (drag)
        dropLines(*drag);
}

void SlideScriptEditor::cancelGesture()
{
    // Can be called with no gesture running; it then only asks for a redraw.
    m_gestureTimer.Stop();
    m_selecting = false;
    m_lineDrag.reset();
    Redraw();
}

void SlideScriptEditor::dropLines(const LineDrag& drag)
{
    // A right click can leave the caret apart from the selection. Such lines cannot be moved as one piece.
    const List<int>& lines = drag.lines;
    if (lines.back() - lines.front() + 1 == lines.Count())
        edit([&](ScriptEdits& edits) { edits.MoveLines(lines.front(), lines.back(), drag.dropIndex); });
}

void SlideScriptEditor::hover(Vector2 point)
{
    using enum MouseCursor::Kind;
    const float textLeft = GetTextOrigin().x;
    const bool isOverText = point.x >= textLeft && point.x <= textLeft + getTextWidth() + m_vScroll->GetWidth();
    // The text area is tested first, so the hand appears only on the part of the handle outside
    // it.
    SetCursor(MouseCursor::GetSystemCursor(isOverText ? IBeam : getDragHandleRect().Contains(point) ? Hand : Arrow));
    m_hoverPoint = point;
    Redraw();
}

void SlideScriptEditor::addDropHandlers()
{
    const auto markLine = [this](int line) {
        m_dropTargetLine = line;
        Redraw();
    };
    const auto dragOver = [this, markLine](DropEventArg& event) {
        // While dragging, only the format is checked; the data itself is read on the drop.
        markLine(event.info->HasFormat(getSoundFormat()) ? findLineAt(event.Position()) : NoLine);
        event.info->effect = m_dropTargetLine == NoLine ? DropEffect::None : DropEffect::Copy;
    };

    SetAcceptDrop(true);
    DragEnter += dragOver;
    DragOver += dragOver;
    DragLeave += [markLine] { markLine(NoLine); };
    Drop += [this, markLine](const DropEventArg& event) {
        // Removes the mark before the data is fetched, so it does not linger if the sound or line
        // proves missing.
        markLine(NoLine);
        dropSound(event);
    };
}

void SlideScriptEditor::dropSound(const DropEventArg& event)
{
    // Fetching the data runs the message loop, so the line is looked up afterwards.
    const auto item = m_editor->FindSeItem(readSoundKey(*event.info));
    const int line = findLineAt(event.Position());
    if (!item || line == NoLine)
        return;
    // Makes the new sound an undo step apart from the typing before it.
    m_editor->BeginEditGroup();
    m_editor->SetScriptSe(m_lines.GetLine(line).GetScript(), item);
    // The column comes first: this is the start of the line that received the sound.
    m_slide->SetCaret({0, line});
    event.info->dragging = true;
}

}
