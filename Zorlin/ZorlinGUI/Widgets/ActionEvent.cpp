#include "ZorlinGUI/Widgets/ActionEvent.h"

namespace Zorlin {

ActionEvent::ActionEvent(StringRef name, StringRef text, Action action, Predicate canExecute)
    : m_canExecute(std::move(canExecute))
    , m_name(name)
    , m_text(text)
{
    Handlers += std::move(action);
}

bool ActionEvent::CanExecute() const
{
    return !m_canExecute || m_canExecute();
}

void ActionEvent::Execute()
{
    if (CanExecute())
        Handlers();
}

}
