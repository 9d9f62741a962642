#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinGUI/Docking/DockMainWindow.h"

namespace Testing {

// A panel whose content has whatever size the test gives it.
class SizedPanel : public Zorlin::GUI::DockPanel {
public:
    explicit SizedPanel(Zorlin::StringRef id, Zorlin::SizeF contentSize = {}, bool isFixedHeight = false)
        : content(contentSize)
        , m_isFixedHeight(isFixedHeight)
    {
        SetName(id);
        SetText(id);
    }

    Zorlin::StringRef GetPanelId() const override { return GetName(); }
    float GetContentWidth() const override { return content.width; }
    float GetContentHeight(float) const override { return content.height; }
    bool IsFixedHeight() const override { return m_isFixedHeight; }

    Zorlin::SizeF content;

private:
    bool m_isFixedHeight;
};

// Hands out the same panels again and again, as an application does with those of its present tree.
class PanelStock : public Zorlin::GUI::DockPanelFactory {
public:
    explicit PanelStock(Zorlin::List<Zorlin::Ptr<Zorlin::GUI::DockPanel>> panels)
        : m_panels(std::move(panels))
    {
    }

    Zorlin::Ptr<Zorlin::GUI::DockPanel> CreatePanel(Zorlin::StringRef id, const Zorlin::Property::Value& data) override
    {
        for (const auto& panel : m_panels) {
            if (panel->IsMatch(id, data))
                return panel;
        }
        throw Zorlin::NotImplementedException("unknown panel");
    }

private:
    Zorlin::List<Zorlin::Ptr<Zorlin::GUI::DockPanel>> m_panels;
};

}
