#pragma once

#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinGUI/Widgets/Widget.h"

namespace Quillon {

/// A page with a large title and a message below it. Whoever adds controls to it also places them.
class MessagePanel : public Zorlin::GUI::Widget {
public:
    MessagePanel(Zorlin::StringRef title, Zorlin::StringRef message, const Zorlin::Color& messageColor);

    Zorlin::Property::Value Inspect() const override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    Zorlin::Ptr<Zorlin::MutableTextElement> m_title = Zorlin::MakePtr<Zorlin::MutableTextElement>();
    Zorlin::Ptr<Zorlin::MutableTextElement> m_message = Zorlin::MakePtr<Zorlin::MutableTextElement>();
};

}
