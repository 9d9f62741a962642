/*
 * Joins a window with a dock tree: it owns the panel factory and holds the tree that layouts
 * replace and that is saved.
 */
#pragma once

#include "ZorlinGUI/Docking/DockFrameInterface.h"
#include "ZorlinGUI/Frames/Window.h"

namespace Zorlin::GUI {

/// A window whose main widget is a dock tree, at first an empty splitter.
class DockMainWindow : public Window, public DockFrameInterface {
public:
    explicit DockMainWindow(const FrameParams& params = {});

    void SetDockPanelFactory(std::unique_ptr<DockPanelFactory> factory) override { m_factory = std::move(factory); }
    // The window keeps ownership, so the pointer is valid until another factory is set or the
    // window is destroyed.
    DockPanelFactory* GetDockPanelFactory() const override { return m_factory.get(); }
    bool LoadLayout(const Property::Value& layout) override;
    void LoadPanelData(const Property::Value& layout) override;
    Ptr<DockContainer> GetTopContainer() const override { return m_topContainer; }
    Property::Value SaveLayout() const override;

private:
    std::unique_ptr<DockPanelFactory> m_factory;
    Ptr<DockContainer> m_topContainer;
};

}
