/*
 * Guards that throw std::logic_error: the two thread checks are opposites, so any thread passes
 * just one, while ThrowNotInitialized tests nothing and leaves the condition to its caller.
 */
#include "QuillonLib/Base/Preconditions.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Threads/GuiThread.h"

namespace Quillon {

void RequireGuiThread()
{
    if (!Zorlin::GuiThread::IsCurrent())
        ZORLIN_THROW(std::logic_error("Please call in GUI Thread"));
}

void RequireWorkerThread()
{
    if (Zorlin::GuiThread::IsCurrent())
        ZORLIN_THROW(std::logic_error("Please call outside the GUI Thread"));
}

void ThrowNotInitialized()
{
    throw std::logic_error("Quillon Application is not initialized. Please call Quillon::Init()");
}

}
