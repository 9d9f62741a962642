#pragma once

#include "ZorlinCore/Property/Value.h"

namespace Zorlin::Property {

/// An object that can describe its state, for tests and diagnostics.
class Inspectable {
public:
    virtual ~Inspectable() = default;
    virtual Value Inspect() const = 0;
};

}
