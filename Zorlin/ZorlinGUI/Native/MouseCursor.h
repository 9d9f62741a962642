#pragma once

#include "ZorlinCore/Ptr.h"

#include <cstdint>

namespace Zorlin::GUI {

/// One of the desktop's pointer shapes.
class MouseCursor : public ReferenceCountableObject {
public:
    enum class Kind : std::uint8_t {
        AppStarting,
        Arrow,
        Cross,
        Hand,
        Help,
        IBeam,
        No,
        SizeAll,
        SizeNESW,
        SizeNS,
        SizeNWSE,
        SizeWE,
        UpArrow,
        Wait,
    };

    /// The one shared cursor of the kind. GUI thread only.
    static Ptr<MouseCursor> GetSystemCursor(Kind kind);

    /// What cursor themes call this shape.
    const char* GetThemeName() const;

private:
    explicit MouseCursor(Kind kind);

    Kind m_kind;
};

}
