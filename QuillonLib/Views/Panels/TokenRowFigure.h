#pragma once

#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Views/Panels/TokenRow.h"
#include "ZorlinCore/Graphics/ElementCache.h"
#include "ZorlinCore/Graphics/EllipseElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinCore/Graphics/PathElement.h"
#include "ZorlinCore/Graphics/RectElement.h"

namespace Quillon {

/// Draws a token row. It is updated at every tick of the preview, so it reuses its elements.
class TokenRowFigure {
public:
    /// What is to be shown beside the row's own texts and the block's values.
    struct State {
        QlnTokenEditMode mode = QlnTokenEditMode::None;
        Zorlin::Color narratorColor;
        int currentToken = TokenRow::NoToken; ///< At the caret, or being spoken.
        int selectedToken = TokenRow::NoToken;
        int hoveredReading = TokenRow::NoToken;
        int labeledToken = TokenRow::NoToken; ///< Its duration bars show their percentages.
        std::optional<KanteloModel::TokenInfo::Range> selectedText;
    };

    /// Adds its layers to `parent`.
    explicit TokenRowFigure(Zorlin::GroupElement& parent);

    /// Without a block the row must be empty.
    void Update(const TokenRow& row, const QlnScript* script, const State& state);

private:
    template <typename Element>
    using Cache = Zorlin::GroupElement::ElementCache<Element>;

    void forEachCache(const auto& action);
    void showWord(const TokenLayout& token, const State& state);
    void showMark(int number, Zorlin::Vector2 center, const Zorlin::Color& color);
    void showDuration(int number, const SyllableLayout& syllable, float ratio, const State& state);
    void showCurve(const Zorlin::List<Zorlin::Vector2>& points, const Zorlin::Color& color);

    Zorlin::Ptr<Zorlin::GroupElement> m_bottomLayer;
    Zorlin::Ptr<Zorlin::GroupElement> m_middleLayer;
    Zorlin::Ptr<Zorlin::GroupElement> m_topLayer;
    Cache<Zorlin::RectElement> m_wordBoxes{m_bottomLayer};
    Cache<Zorlin::RectElement> m_hoverBoxes{m_bottomLayer};
    Cache<Zorlin::MutableTextElement> m_wordTexts;
    Cache<Zorlin::MutableTextElement> m_moraTexts;
    Cache<Zorlin::EllipseElement> m_marks{m_topLayer};
    Cache<Zorlin::PathElement> m_curves{m_topLayer};
    Cache<Zorlin::RectElement> m_durationBars{m_topLayer};
    Cache<Zorlin::MutableTextElement> m_durationLabels;
};

}
