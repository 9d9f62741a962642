#pragma once

#include <functional>
#include <memory>

namespace Testing {

// Runs the work in a copy of this process, which is killed (SIGKILL) when the work returns or throws, as a kill at that
// point would end it, if nothing has killed it earlier. True when the copy ended so.
[[nodiscard]] bool RunInKilledChild(const std::function<void()>& work);

// A copy of this process that runs the work and ends with its answer, or with 125 when it throws; it never returns
// into the test. Unless it has been waited for, it is killed and waited for when this object ends, so that a test that
// fails part way leaves no child behind, such as one that waits to be let go while holding the run's output open.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int()>& work);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int GetId() const { return m_id; }
    // Waits for the end: the answer of the work, or the negated signal that ended it.
    int Wait();
    // Ends it with SIGKILL, and waits for that.
    void Kill();

private:
    int m_id = -1;
};

// A program, sleeping, that a copy of this process has started: it holds what this process had open, but for what
// closes as a program starts. Null when it could not be seen to have started; it ends with the object.
std::unique_ptr<ChildProcess> StartSleepingProgram();

}
