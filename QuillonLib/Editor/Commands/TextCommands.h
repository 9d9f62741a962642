#pragma once

// The commands that change a slide's text, its lines and its selection. The x of a position counts bytes, and that of a
// caret grapheme clusters.

#include "QuillonLib/Editor/Commands/EditCommand.h"

namespace Quillon {

/// Moves the caret along with its change, and brings a slide back into view for undo and redo.
class ScriptTextCommand : public EditCommand {
protected:
    enum class ShownSlide { Own, CurrentAtPerform };

    ScriptTextCommand(WeakEditor editor, const SlidePtr& slide, Zorlin::Vector2I caretAfter, ShownSlide shownSlide);

    virtual void apply() = 0;
    virtual void revert() = 0;

    const SlidePtr m_slide;

private:
    void perform() final;
    void undo() final;
    void redo() final;

    const Zorlin::Vector2I m_caretBefore;
    const Zorlin::Vector2I m_caretAfter;
    const ShownSlide m_shownSlide;
    SlidePtr m_slideToShow;
};

class ScriptInsertStringCommand final : public ScriptTextCommand {
public:
    ScriptInsertStringCommand(WeakEditor editor, const SlidePtr& slide, Zorlin::Vector2I position,
        Zorlin::StringRef text, Zorlin::Vector2I caretAfter);
    bool IsValid() const override { return !m_text.IsEmpty(); }

private:
    void apply() override;
    void revert() override;

    const Zorlin::Vector2I m_position;
    const Zorlin::String m_text;
};

/// Undo also brings back the edits of the words that lay wholly within the cut.
class ScriptRemoveStringCommand final : public ScriptTextCommand {
public:
    /// Throws std::out_of_range for a position outside the slide's text.
    ScriptRemoveStringCommand(WeakEditor editor, const SlidePtr& slide, Zorlin::Vector2I position,
        std::int64_t byteLength, Zorlin::Vector2I caretAfter);
    bool IsValid() const override;

private:
    void apply() override;
    void revert() override;

    const Zorlin::Vector2I m_position;
    const ScriptPtr m_removedPart;
};

/// Undo removes only the text: the merged tokens stay, and so does a voice that an empty line has taken over.
class ScriptInsertScriptCommand final : public ScriptTextCommand {
public:
    ScriptInsertScriptCommand(WeakEditor editor, const SlidePtr& slide, Zorlin::Vector2I position,
        const ScriptPtr& script, Zorlin::Vector2I caretAfter);
    bool IsValid() const override;

private:
    void apply() override;
    void revert() override;

    const Zorlin::Vector2I m_position;
    const ScriptPtr m_script;
};

/// Redo inserts the very block that the first run made, because later commands hold that one.
class ScriptInsertNewLineCommand final : public ScriptTextCommand {
public:
    /// Without a block of no slide it makes an empty one.
    ScriptInsertNewLineCommand(WeakEditor editor, const SlidePtr& slide, std::int64_t line, Zorlin::Vector2I caretAfter,
        ScriptPtr script = nullptr);
    bool IsValid() const override;

private:
    void apply() override;
    void revert() override;

    const std::int64_t m_line;
    ScriptPtr m_script;
};

class ScriptRemoveLineCommand final : public ScriptTextCommand {
public:
    ScriptRemoveLineCommand(WeakEditor editor, const SlidePtr& slide, std::int64_t line, Zorlin::Vector2I caretAfter);
    bool IsValid() const override { return m_script != nullptr; }

private:
    void apply() override;
    void revert() override;

    const std::int64_t m_line;
    const ScriptPtr m_script;
};

class SetEditRangeSelectionCommand : public EditCommand {
public:
    SetEditRangeSelectionCommand(
        WeakEditor editor, const SlidePtr& slide, Zorlin::Vector2I start, Zorlin::Vector2I end);
    bool IsValid() const override { return m_old != m_new; }

protected:
    struct Selection {
        Zorlin::Vector2I Start;
        Zorlin::Vector2I End;
        bool operator==(const Selection&) const = default;
    };

    const SlidePtr m_slide;
    const Selection m_old;
    const Selection m_new;

private:
    void perform() final;
    void undo() final;
};

class ClearEditRangeSelectionCommand final : public SetEditRangeSelectionCommand {
public:
    ClearEditRangeSelectionCommand(WeakEditor editor, const SlidePtr& slide);
    bool IsValid() const override { return m_old.Start != m_old.End; }
};

}
