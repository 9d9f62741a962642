#pragma once

#include <cerrno>
#include <string>

namespace Testing {

// While it lives, the renames of this process that move anything to or from below the folder are counted from 1, and
// the one of the given number fails with the error, as a failing disk would fail it. All others take place. Only one
// may live at a time.
class RenameFault {
public:
    // As the error, ends the process at that rename instead, as a kill or a power cut would.
    static constexpr int KillsTheProcess = -1;

    RenameFault(const std::string& folder, int failing, int error = EIO);
    ~RenameFault();
    RenameFault(const RenameFault&) = delete;
    RenameFault& operator=(const RenameFault&) = delete;

    // The renames below the folder so far, the failed one among them.
    int GetCount() const;
    bool HasFailed() const { return GetCount() >= m_failing; }

private:
    int m_failing;
};

}
