#pragma once

// How work gets back to the GUI thread without reaching an editor that has ended.

#include <functional>
#include <memory>

namespace Zorlin {
class ProgressInfo;
}

namespace Quillon {

/// A callable that keeps the owner alive while it calls `function`, and does nothing once the owner has gone.
/// Any thread may copy and destroy it, but only the owner's thread may call it.
template <typename Owner, typename Function>
auto WhileAlive(Owner& owner, Function function)
{
    return [weakOwner = owner.weak_from_this(), function = std::move(function)](const auto&... arguments) {
        if (const auto kept = weakOwner.lock())
            function(arguments...);
    };
}

/// Throws Zorlin::UnknownException when the user has cancelled the preparation of a recording or an export.
void ThrowIfPreparationCanceled(const Zorlin::ProgressInfo& progress);

/// Runs `work` on the GUI thread, waits for it and passes on what it throws. Cancelling before it has begun throws as
/// above, so a worker cannot hang on a GUI thread that is waiting for it.
void CallOnGuiThread(const Zorlin::ProgressInfo& progress, const std::function<void()>& work);

}
