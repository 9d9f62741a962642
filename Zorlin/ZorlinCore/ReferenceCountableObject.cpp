#include "ZorlinCore/ReferenceCountableObject.h"

namespace Zorlin {

void ReferenceCountableObject::releaseReference() const noexcept
{
    if (--m_referenceCount >= 1)
        return;
    // A destructor may hand `this` to code that holds it for a moment; that must not delete it a second time.
    m_referenceCount = 1;
    delete this;
}

}
