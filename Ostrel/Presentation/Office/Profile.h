#pragma once

#include "ZorlinCore/Files/TemporaryDirectory.h"

namespace Ostrel::Office {

/// Everything on disk that one instance of LibreOffice owns: its settings, its temporary files and its sockets.
/// It keeps that instance apart from the user's own, and is removed with the object.
class Profile {
public:
    Profile();
    ~Profile() { RemoveSockets(); }

    Zorlin::String GetUrl() const;
    Zorlin::Path GetTemporaryFolder() const { return m_folder / "temporary"; }
    /// For Fontconfig: the system's own rules, and a few more.
    Zorlin::Path GetFontRulesFile() const { return m_folder / "stand-ins.conf"; }
    /// The name under which the instance accepts our connection.
    Zorlin::String GetPipeName() const { return m_folder.GetPath().GetFileName(); }

    /// Connections that have been made stay.
    void RemoveSockets() const;

private:
    Zorlin::TemporaryDirectory m_folder{"sprevik-office"};
};

}
