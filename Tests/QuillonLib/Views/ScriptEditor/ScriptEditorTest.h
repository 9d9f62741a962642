#pragma once

#include "QuillonLib/Model/QlnScriptSE.h"
#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "Tests/Support/Views/ViewTest.h"

namespace Testing {

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using Lines = std::vector<std::string>;

class ScriptEditorTest : public ViewTest {
protected:
    void Open(const Lines& lines) { OpenSlides({{lines}}); }

    // Shows the first of the slides, with the focus. A second call reuses the window.
    void OpenSlides(const std::vector<MadeSlide>& slides)
    {
        OpenProject(slides);
        slide = editor->CurrentSlide();
        if (!panel->GetParent())
            ShowView(panel, {900, 500});
        if (view)
            panel->RemoveChild(view);
        view = panel->AddNewChild<SlideScriptEditor>("scriptEditor", editor);
        view->SetSize({700, 500});
        view->SetTargetSlide(slide);
        view->Focus();
        Settle();
    }

    // On the screen, just behind the caret's place at that column and line.
    Vector2I PointOf(Vector2I position) const
    {
        return At(*view, view->GetTextOrigin() + view->GetLines().GetCaretPoint(position) + Vector2{2, 10});
    }

    // On the screen, in the middle of a line's first row.
    Vector2I PointInLine(int line, float x) const { return At(*view, {x, view->GetLineRect(line).y + 20}); }

    void Select(Vector2I from, Vector2I to)
    {
        slide->SetCaret(to);
        slide->SetSelectRange(from, to);
    }

    // Of the slide and of the view alike.
    void ExpectLines(const Lines& lines) const
    {
        Lines shown;
        for (int line = 0; line < view->GetLines().Count(); ++line)
            shown.push_back(view->GetLines().GetLine(line).GetText());
        EXPECT_EQ(GetLines(*view->GetTargetSlide()), lines);
        EXPECT_EQ(shown, lines);
    }

    // The action must lead to the lines, and be undone and redone in one step.
    void ExpectOneStep(const std::function<void()>& action, const Lines& lines)
    {
        const Lines before = GetLines(*slide);
        editor->BeginEditGroup();
        action();
        ExpectLines(lines);
        if (lines == before)
            return;
        PressKeys("Ctrl+Z");
        ExpectLines(before);
        PressKeys("Ctrl+Y");
        ExpectLines(lines);
    }

    const Ptr<Widget> panel = MakePtr<Widget>();
    Ptr<SlideScriptEditor> view;
    SlidePtr slide;
};

}
