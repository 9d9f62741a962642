#pragma once

#include "Ostrel/Presentation/Ooxml/Package.h"

#include <map>
#include <optional>

namespace Ostrel::Ooxml {

/// The other parts of the package that one part refers to.
class Relationships {
public:
    /// The empty name stands for the package itself.
    Relationships(const Package& package, const Zorlin::String& part);

    /// The part that holds the relationships of `part`.
    static Zorlin::String GetStoragePart(const Zorlin::String& part);

    /// Throws Zorlin::InvalidFormatException for an unknown id.
    const Zorlin::String& GetTarget(Zorlin::StringRef id) const;
    /// `kind` is the last word of the relationship's type, such as "slideLayout".
    std::optional<Zorlin::String> FindTargetOfKind(Zorlin::StringRef kind) const;

private:
    struct Relationship {
        Zorlin::String kind;
        Zorlin::String target;
    };

    Zorlin::String m_part;
    std::map<Zorlin::String, Relationship> m_byId;
};

}
