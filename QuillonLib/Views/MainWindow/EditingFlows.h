#pragma once

#include "QuillonLib/Views/MainWindow/WindowFlow.h"

namespace Quillon {

class QlnSlide;

/// The commands that act on the current slide and on the preview. They do nothing while no project is open.
class EditingFlows : public WindowFlow {
public:
    explicit EditingFlows(MainWindow& window)
        : WindowFlow(window)
    {
    }

    /// Makes the slide that is so many after the current one current, if there is one.
    static void MoveSlide(int offset);
    /// Mutes the blocks at the caret or in the selection, or unmutes them when they are all muted.
    static void ToggleScriptMute();

    /// Plays the selection or, without one, from the caret to the end of the presentation.
    void PlayAtCaret() const;
    /// From the start of the current slide to the end of the presentation.
    void PlaySlide() const;
    void PlayAll() const;

private:
    /// Empty when there is nothing that can be played.
    EditorPtr prepareToPlay() const;
};

}
