/*
 * Declares the element tree behind the script editor and the steps that refresh it. The member
 * initialisers build the tree under the owner's figure, so the order of declaration settles both
 * what exists when a later member needs it and what is painted on top. The constructor then fills
 * the elements through a first Update.
 */
#pragma once

#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "QuillonLib/Views/ScriptEditor/TextLineFigure.h"
#include "ZorlinCore/Graphics/LineElement.h"

namespace Quillon {

/// The drawing of a script editor. Only the lines in view have elements, so a long script costs no more to draw than
/// a short one.
class SlideScriptEditor::Figure {
public:
    explicit Figure(const SlideScriptEditor& owner);

    // Nothing here watches the owner, so a change in the editor shows after the next call.
    void Update();

private:
    template <typename Element>
    using Ptr = Zorlin::Ptr<Element>;

    void updateActiveBlock();
    void updateHighlight(int playingLine);
    std::optional<Zorlin::RectF> getHighlightRect(int playingLine) const;
    void updateLines(const SpokenWord& word);
    TextLineFigure::State getLineState(int line, const SpokenWord& word) const;
    void updateTransitionLabel();
    void updateCaret();
    void updateDropMarker();
    void updateWarning();

    // Held by reference, so the owner must outlive the figure. It has to stay above m_root, whose
    // initialiser reads it.
    const SlideScriptEditor& m_owner;
    const Ptr<const Zorlin::Font> m_warningFont;

    // In painting order.
    Zorlin::GroupElement& m_root = m_owner.GetFigure();
    Ptr<Zorlin::RectElement> m_background = m_root.AddNew<Zorlin::RectElement>("Background");
    Ptr<Zorlin::RectElement> m_activeFrame = m_root.AddNew<Zorlin::RectElement>("ActiveFrame");
    Ptr<Zorlin::RectElement> m_handleFrame = m_root.AddNew<Zorlin::RectElement>("HandleFrame");
    Ptr<Zorlin::BitmapElement> m_handle = m_root.AddNew<Zorlin::BitmapElement>("Handle");
    Ptr<Zorlin::RectElement> m_highlight = m_root.AddNew<Zorlin::RectElement>("Highlight");
    Ptr<Zorlin::GroupElement> m_scrolled = m_root.AddNew<Zorlin::GroupElement>();
    // The lines have a group of their own, so elements added later, while scrolling, still lie
    // beneath the label and the caret.
    Zorlin::GroupElement::ElementCache<TextLineFigure> m_lines{m_scrolled->AddNew<Zorlin::GroupElement>("Lines")};
    Ptr<Zorlin::MutableTextElement> m_transitionLabel = m_scrolled->AddNew<Zorlin::MutableTextElement>("Transition");
    Ptr<Zorlin::LineElement> m_caret = m_scrolled->AddNew<Zorlin::LineElement>("Caret");
    Ptr<Zorlin::RectElement> m_dropMarker = m_root.AddNew<Zorlin::RectElement>("DropMarker");
    Ptr<Zorlin::GroupElement> m_warning = m_root.AddNew<Zorlin::GroupElement>("Warning");
    Ptr<Zorlin::RectElement> m_warningBox = m_warning->AddNew<Zorlin::RectElement>();
    Ptr<Zorlin::MutableTextElement> m_warningText = m_warning->AddNew<Zorlin::MutableTextElement>();
};

}
