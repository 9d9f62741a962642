#pragma once

namespace Testing {

// While it lives, every lock that this process asks of the file system with flock fails with the error, as on a
// network file system whose server keeps no locks. Only one may live at a time.
class LockFault {
public:
    explicit LockFault(int error);
    ~LockFault();
    LockFault(const LockFault&) = delete;
    LockFault& operator=(const LockFault&) = delete;
};

}
