#pragma once

#include "Ostrel/Utility/WindowHandle.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/Graphics/Geometry.h"
#include "ZorlinCore/Threads/Process.h"

namespace Ostrel::Office {

/// An X display without a screen, which only those who know its cookie can enter.
class VirtualDisplay {
public:
    /// Returns when the display accepts clients. Throws ComException.
    explicit VirtualDisplay(Zorlin::SizeI size);
    ~VirtualDisplay() { Stop(); }

    const WindowHandle& GetWindow() const { return m_window; }
    Zorlin::Path GetAuthorityFile() const { return m_folder / "authority"; }
    int GetServerId() const { return m_server.GetId(); }

    /// Any thread may call it, also more than once.
    void Stop() { m_server.Terminate(); }

private:
    Zorlin::ProcessOptions prepareServer() const;

    Zorlin::TemporaryDirectory m_folder{"sprevik-display"};
    WindowHandle m_window;
    Zorlin::Process m_server;
};

}
