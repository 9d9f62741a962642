#pragma once

#include "ZorlinCore/Commands/ActionCommand.h"
#include "ZorlinCore/Event.h"
#include "ZorlinCore/ReferenceCountableObject.h"
#include "ZorlinCore/Text/String.h"

#include <memory>
#include <vector>

namespace Zorlin {

/// An undo history. Commands are recorded in groups, and one step undoes or redoes a whole group.
class CommandManager : public ReferenceCountableObject {
public:
    CommandManager();
    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;
    ~CommandManager() override;

    /// Starts the group that receives the following commands; an open group that is still empty is only renamed.
    void BeginGroup(StringRef name = {});

    /// Runs the command and records it, which empties the redo stack. False when it failed or was refused; a command
    /// with nothing to do is dropped, but counts as a success.
    bool Perform(std::unique_ptr<ActionCommand> command);

    /// Undoes or redoes the newest group that has an effect, discarding newer ones without. False when there is none.
    bool Undo();
    bool Redo();

    void Clear();

    /// The newest command on the undo stack, or null.
    ActionCommand* GetLastCommand() const;

    /// The number of commands over all groups of a stack.
    std::size_t GetUndoCount() const { return countCommands(m_undoStack); }
    std::size_t GetRedoCount() const { return countCommands(m_redoStack); }
    bool CanUndo() const { return GetUndoCount() > 0; }
    bool CanRedo() const { return GetRedoCount() > 0; }

    /// Whether the commands of an undo or redo step are running.
    bool IsRunning() const { return m_isRunning; }

    Event<> OnPerform; ///< A command was recorded, or the history was cleared.
    Event<> OnUndo;
    Event<> OnRedo;

private:
    struct CommandEntry {
        bool Undo();
        bool Redo();

        String name;
        std::vector<std::unique_ptr<ActionCommand>> commands;
    };
    using Stack = std::vector<CommandEntry>;

    static std::size_t countCommands(const Stack& stack);
    bool step(Stack& from, Stack& to, bool (CommandEntry::*apply)(), const Event<>& event);

    Stack m_undoStack;
    Stack m_redoStack;
    std::uint64_t m_lastTimeStamp = 0;
    bool m_isRunning = false;
};

}
