#pragma once

#include "QuillonLib/Views/ScriptEditor/TextLine.h"
#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinGUI/Skin/GUIColorSet.h"

#include <optional>

namespace Quillon {

/// Draws one line of the script editor: its text with the highlights, and the icons and labels at its left.
/// x is that of the editor, and y that of the unscrolled text.
class TextLineFigure : public Zorlin::GroupElement {
public:
    /// The columns from `first` up to `end`.
    struct Columns {
        int first = 0;
        int end = 0;
    };

    struct State {
        Zorlin::Ptr<const Zorlin::Font> font;
        Zorlin::Ptr<const Zorlin::Font> smallFont;
        Zorlin::GUI::InteractionState interaction;
        std::optional<Zorlin::Vector2> pointer;
        bool hasCaret = false;
        bool isActive = false;
        Columns selected;
        Columns spoken;
        int searchColumn = -1; ///< The search hit around it is the current one.
        std::span<const Zorlin::GUI::CompCharInfo> composition{};
    };

    static Zorlin::RectF GetSeIconRect(const TextLine& line);
    static Zorlin::RectF GetMuteIconRect(const TextLine& line);

    void Update(const TextLine& line, const State& state);

private:
    void updateHighlights(const TextLine& line, const State& state);
    void updateText(const TextLine& line, const State& state);
    void updateMarker(const TextLine& line, const State& state);
    void updateSeIcon(const TextLine& line, const State& state);
    void updateMuteIcon(const TextLine& line, const State& state);

    Zorlin::Ptr<Zorlin::MutableTextElement> m_placeholder = AddNew<Zorlin::MutableTextElement>("Placeholder");
    ElementCache<Zorlin::RectElement> m_highlights{AddNew<GroupElement>("Highlights")};
    Zorlin::Ptr<GroupElement> m_glyphGroup = AddNew<GroupElement>();
    Zorlin::Ptr<Zorlin::CharactersElement> m_glyphs = m_glyphGroup->AddNew<Zorlin::CharactersElement>("Glyphs");
    Zorlin::Ptr<Zorlin::MutableTextElement> m_waitLabel = AddNew<Zorlin::MutableTextElement>("WaitLabel");
    Zorlin::Ptr<Zorlin::BitmapElement> m_markerIcon = AddNew<Zorlin::BitmapElement>("MarkerIcon");
    Zorlin::Ptr<Zorlin::BitmapElement> m_seIcon = AddNew<Zorlin::BitmapElement>("SeIcon");
    Zorlin::Ptr<Zorlin::BitmapElement> m_missingFileBadge = AddNew<Zorlin::BitmapElement>("MissingFileBadge");
    Zorlin::Ptr<Zorlin::BitmapElement> m_muteIcon = AddNew<Zorlin::BitmapElement>("MuteIcon");
};

}
