/*
 * Keeps the undo history as two stacks of command groups. Perform runs a command and appends it to
 * the top group of the undo stack, while Undo and Redo share step, which moves a whole group from
 * one stack to the other. Events fire once the stacks have been updated.
 */
#include "ZorlinCore/Commands/CommandManager.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Timer.h"

namespace Zorlin {

// Goes backwards, since a later command may build on an earlier one. The |= does not
// short-circuit, so each command runs even after one has had an effect.
bool CommandManager::CommandEntry::Undo()
{
    bool hadEffect = false;
    for (auto command = commands.rbegin(); command != commands.rend(); ++command)
        hadEffect |= (*command)->Undo();
    return hadEffect;
}

bool CommandManager::CommandEntry::Redo()
{
    bool hadEffect = false;
    for (const auto& command : commands)
        hadEffect |= command->Redo();
    return hadEffect;
}

CommandManager::CommandManager()
{
    BeginGroup();
}

CommandManager::~CommandManager() = default;

void CommandManager::BeginGroup(StringRef name)
{
    if (m_undoStack.empty() || !m_undoStack.back().commands.empty())
        m_undoStack.emplace_back();
    m_undoStack.back().name = name;
}

bool CommandManager::Perform(std::unique_ptr<ActionCommand> command)
{
    if (!command) {
        Logger::Write(LogLevel::Warning, "コマンドが空です");
        return false;
    }
    if (!command->IsValid())
        return true;
    // While a step runs, its group is on neither stack, and recording a command would clear the
    // redo stack under it.
    if (m_isRunning) {
        ZORLIN_WARNING("コマンドの実行に失敗しました。UndoまたはRedoが実行中です");
        return false;
    }
    if (!command->Do()) {
        Logger::Write(LogLevel::Warning, "コマンドの実行に失敗しました");
        return false;
    }

    // With equal stamps, an edit in the same millisecond as the last saved one would pass for saved.
    m_lastTimeStamp = std::max(Timer::GetMilliseconds(), m_lastTimeStamp + 1);
    // With the last stamp and the clock both at 500, this is 501. Neither Undo nor Clear lowers
    // m_lastTimeStamp, so a stamp does not come back.
    command->m_timeStamp = m_lastTimeStamp;

    if (m_undoStack.empty())
        BeginGroup();
    m_undoStack.back().commands.push_back(std::move(command));
    m_redoStack.clear();
    OnPerform();
    return true;
}

bool CommandManager::Undo()
{
    return step(m_undoStack, m_redoStack, &CommandEntry::Undo, OnUndo);
}

bool CommandManager::Redo()
{
    return step(m_redoStack, m_undoStack, &CommandEntry::Redo, OnRedo);
}

bool CommandManager::step(Stack& from, Stack& to, bool (CommandEntry::*apply)(), const Event<>& event)
{
    const auto applyUnderFlag = [&](CommandEntry& group) {
        // Puts back the former value instead of false, so a nested step does not end the outer
        // one's running state early.
        const ScopeGuard restore([this, wasRunning = std::exchange(m_isRunning, true)] { m_isRunning = wasRunning; });
        return (group.*apply)();
    };

    while (!from.empty()) {
        CommandEntry group = std::move(from.back());
        from.pop_back();
        // A group without effect, such as the empty one that BeginGroup leaves on top, is dropped
        // here and the loop tries the next older one.
        if (applyUnderFlag(group)) {
            to.push_back(std::move(group));
            event();
            // Later commands must not join a group that was already there before this step.
            BeginGroup();
            return true;
        }
    }
    return false;
}

void CommandManager::Clear()
{
    m_redoStack.clear();
    m_undoStack.clear();
    BeginGroup();
    OnPerform();
}

ActionCommand* CommandManager::GetLastCommand() const
{
    // The top group is often empty, as after each undo or redo, so the search goes on into older
    // groups.
    for (auto group = m_undoStack.rbegin(); group != m_undoStack.rend(); ++group) {
        if (!group->commands.empty())
            return group->commands.back().get();
    }
    return nullptr;
}

std::size_t CommandManager::countCommands(const Stack& stack)
{
    std::size_t count = 0;
    for (const CommandEntry& group : stack)
        count += group.commands.size();
    return count;
}

}
