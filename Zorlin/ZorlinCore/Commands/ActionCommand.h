#pragma once

#include <cstdint>

namespace Zorlin {

/// An undoable edit, run and owned by a CommandManager.
class ActionCommand {
public:
    virtual ~ActionCommand() = default;

    /// Applies the change for the first time; false when it could not be applied.
    virtual bool Do() = 0;

    /// These tell whether anything changed.
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;

    /// Whether there is anything to do; asked before Do.
    virtual bool IsValid() const { return true; }

    /// The tick at which the command was recorded, 0 before. No two commands of one manager share a stamp, so it also
    /// marks a state of the document.
    std::uint64_t GetTimeStamp() const { return m_timeStamp; }

private:
    friend class CommandManager;

    std::uint64_t m_timeStamp = 0;
};

}
