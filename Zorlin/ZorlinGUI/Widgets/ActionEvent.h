#pragma once

#include "ZorlinCore/Event.h"
#include "ZorlinCore/Ptr.h"
#include "ZorlinCore/Text/String.h"

#include <functional>

namespace Zorlin {

/// A named command, as menus, tool buttons and the key map run it.
class ActionEvent : public ReferenceCountableObject {
public:
    using Action = std::function<void()>;
    using Predicate = std::function<bool()>;

    /// Without a predicate the command is always enabled.
    ActionEvent(StringRef name, StringRef text, Action action, Predicate canExecute = {});

    /// The key under which the command is found and its key settings are stored.
    const String& GetName() const { return m_name; }
    /// The label.
    const String& GetText() const { return m_text; }

    bool CanExecute() const;
    /// Does nothing while the command is disabled.
    void Execute();

    /// What running the command does, beginning with the constructor's action.
    Event<> Handlers;

private:
    Predicate m_canExecute;
    String m_name;
    String m_text;
};

}
