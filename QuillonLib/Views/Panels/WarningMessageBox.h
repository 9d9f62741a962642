#pragma once

#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinCore/Graphics/RectElement.h"

#include <functional>

namespace Quillon {

/// A short warning that the slide view draws over its picture, and that does something when it is clicked.
class WarningMessageBox final : public Zorlin::ReferenceCountableObject {
public:
    WarningMessageBox(Zorlin::StringRef text, std::function<void()> action);

    const Zorlin::Ptr<Zorlin::GroupElement>& GetFigure() const { return m_figure; }
    const Zorlin::String& GetText() const { return m_text->GetText(); }
    const Zorlin::RectF& GetRect() const { return m_rect; }

    /// The box takes the size of its text.
    void Place(Zorlin::Vector2 position);
    void SetHovered(bool hovered) { m_isHovered = hovered; }
    void RunAction() const { m_action(); }
    void UpdateVisual();

private:
    std::function<void()> m_action;
    Zorlin::RectF m_rect;
    bool m_isHovered = false;
    Zorlin::Ptr<Zorlin::GroupElement> m_figure = Zorlin::MakePtr<Zorlin::GroupElement>();
    Zorlin::Ptr<Zorlin::RectElement> m_background = m_figure->AddNew<Zorlin::RectElement>();
    Zorlin::Ptr<Zorlin::MutableTextElement> m_text = m_figure->AddNew<Zorlin::MutableTextElement>();
};

}
