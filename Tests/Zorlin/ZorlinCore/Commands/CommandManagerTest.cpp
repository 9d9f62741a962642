/*
 * Drives a CommandManager with commands that write to a trace, so that one string shows which
 * operations ran and in what order. The commands add a sign and their name, and the fixture's
 * handlers add P, U or R when the manager raises its events. The tests make their commands through
 * perform, which adjusts them before it hands them over.
 */
#include "ZorlinCore/Commands/CommandManager.h"
#include "Tests/Support/Log/LogCapture.h"

#include <gmock/gmock.h>

using namespace Zorlin;
using namespace testing;

namespace {

/// Notes each operation in a trace: "+a" for Do, "-a" for Undo and "*a" for Redo.
struct TracedCommand : ActionCommand {
    bool Do() override { return note('+', succeeds); }
    bool Redo() override { return note('*', hasEffect); }
    bool Undo() override
    {
        // Comes before the note, so an undo that throws here leaves no mark.
        duringUndo();
        return note('-', hasEffect);
    }
    bool IsValid() const override { return isValid; }

    // Writes the mark whatever the result is, so a command that ran and failed shows as "+c" with
    // no P after it.
    bool note(char operation, bool result) const
    {
        *trace += {operation, name};
        return result;
    }

    std::string* trace = nullptr;
    char name = 0;
    bool isValid = true;
    bool succeeds = true;
    bool hasEffect = true;
    std::function<void()> duringUndo = [] {};
};

class CommandManagerTest : public Test {
protected:
    CommandManagerTest()
    {
        manager.OnPerform += [this] { trace += 'P'; };
        manager.OnUndo += [this] { trace += 'U'; };
        manager.OnRedo += [this] { trace += 'R'; };
    }

    bool perform(
        char name, const std::function<void(TracedCommand&)>& adjust = [](auto&) {})
    {
        auto command = std::make_unique<TracedCommand>();
        command->trace = &trace;
        command->name = name;
        adjust(*command);
        return manager.Perform(std::move(command));
    }

    // Declared before the manager and so destroyed after it, since the manager's commands and
    // handlers point to it.
    std::string trace;
    CommandManager manager;
};

}

TEST_F(CommandManagerTest, StepsThroughWholeGroups)
{
    EXPECT_FALSE(manager.Undo());
    perform('a');
    perform('b');
    // This group stays empty and makes no step of its own: the first Undo takes back c, the second
    // b and a together.
    manager.BeginGroup("unused");
    manager.BeginGroup("second");
    perform('c');

    EXPECT_TRUE(manager.Undo() && manager.Undo());
    EXPECT_FALSE(manager.Undo());
    EXPECT_EQ(manager.GetLastCommand(), nullptr);
    EXPECT_TRUE(manager.Redo());
    // The counts are of commands, not of steps: one Redo brought back a and b, and c remains.
    EXPECT_EQ(manager.GetUndoCount(), 2U);
    EXPECT_EQ(manager.GetRedoCount(), 1U);

    // Drops c from the redo stack and begins a new step, as the next Undo takes back d alone.
    perform('d');
    EXPECT_FALSE(manager.Redo());
    manager.Undo();
    manager.Clear();
    EXPECT_FALSE(manager.CanUndo() || manager.CanRedo());
    // The last P comes from Clear, which raises OnPerform too.
    EXPECT_EQ(trace, "+aP+bP+cP-cU-b-aU*a*bR+dP-dUP");
}

TEST_F(CommandManagerTest, RefusedCommandsLeaveTheRedoStackAlone)
{
    const Testing::LogCapture log;
    perform('a');
    manager.Undo();
    EXPECT_FALSE(manager.Perform(nullptr));
    // An invalid command is reported as a success but is neither run nor logged, and a can still
    // be redone.
    EXPECT_TRUE(perform('b', [](auto& command) { command.isValid = false; }));
    EXPECT_FALSE(perform('c', [](auto& command) { command.succeeds = false; }));
    EXPECT_TRUE(manager.Redo());
    EXPECT_EQ(trace, "+aP-aU+c*aR");
    EXPECT_THAT(log.GetLines(), ElementsAre("コマンドが空です", "コマンドの実行に失敗しました"));
}

TEST_F(CommandManagerTest, GroupsWithoutEffectDisappear)
{
    perform('a');
    manager.BeginGroup();
    perform('b', [](auto& command) { command.hasEffect = false; });
    // The undo of b has no effect, so its group is dropped and the same call goes on to a, which
    // alone can be redone.
    manager.Undo();
    EXPECT_EQ(manager.GetRedoCount(), 1U);
    EXPECT_EQ(trace, "+aP+bP-b-aU");
}

TEST_F(CommandManagerTest, RefusesCommandsOnlyWhileAnUndoRuns)
{
    const Testing::LogCapture log;
    perform('a', [this](auto& command) {
        command.duringUndo = [this] {
            EXPECT_FALSE(perform('x'));
            throw std::runtime_error("failed");
        };
    });
    EXPECT_THROW(manager.Undo(), std::runtime_error);
    // The exception has ended the undo, so commands are accepted again.
    EXPECT_TRUE(perform('b'));
    EXPECT_EQ(trace, "+aP+bP");
    EXPECT_THAT(log.GetLines(), ElementsAre(HasSubstr("UndoまたはRedoが実行中です: Perform[")));
}

TEST_F(CommandManagerTest, QuickCommandsGetDistinctStamps)
{
    std::set<std::uint64_t> stamps;
    for (int count = 0; count < 50; ++count) {
        perform('a');
        stamps.insert(manager.GetLastCommand()->GetTimeStamp());
    }
    // A set drops duplicates, so 50 remain only if no two stamps are equal, however quickly the
    // commands follow each other.
    EXPECT_EQ(stamps.size(), 50U);
}
