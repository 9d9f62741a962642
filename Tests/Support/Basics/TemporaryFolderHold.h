#pragma once

#include <string>

namespace Testing {

// While it lives, the first temporary folder that this process makes with mkdtemp under a name that begins with the
// prefix waits just before it is made: the hold writes a byte to `ready`, then waits until nothing more can be read
// from `gate`, which is when every process has closed its end for writing. So processes held at once are let go at
// the same moment. Only one may live at a time.
class TemporaryFolderHold {
public:
    TemporaryFolderHold(const std::string& prefix, int ready, int gate);
    ~TemporaryFolderHold();
    TemporaryFolderHold(const TemporaryFolderHold&) = delete;
    TemporaryFolderHold& operator=(const TemporaryFolderHold&) = delete;

    // Whether a folder has waited at the hold.
    bool HasHeld() const;
};

}
