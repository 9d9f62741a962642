#pragma once

#include <string>

namespace Testing {

// While it lives, the removals of files and folders of this process below the folder are counted from 1, and the one
// of the given number ends the process instead, as a kill or a power cut would. All others take place. Only one may
// live at a time; a RenameFault may live beside it.
class RemovalFault {
public:
    RemovalFault(const std::string& folder, int killing);
    ~RemovalFault();
    RemovalFault(const RemovalFault&) = delete;
    RemovalFault& operator=(const RemovalFault&) = delete;

    // The removals below the folder so far.
    int GetCount() const;
};

}
