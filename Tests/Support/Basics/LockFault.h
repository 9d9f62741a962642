#pragma once

#include <functional>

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

// While it lives, the next flock of this process first runs the action, once, as another process that works on the
// entry between its opening and its locking would. Only one may live at a time.
class BeforeNextLock {
public:
    explicit BeforeNextLock(std::function<void()> action);
    ~BeforeNextLock();
    BeforeNextLock(const BeforeNextLock&) = delete;
    BeforeNextLock& operator=(const BeforeNextLock&) = delete;

    bool HasRun() const;
};

}
