#pragma once

namespace Testing {

// The preset that checks addresses checks undefined behaviour too, and that check of a virtual call makes a pipe of its
// own: in a process that has no descriptor left, the check fails before the call. Tests of such a process are left to
// the other builds there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ChecksNeedDescriptors = true;
#else
inline constexpr bool ChecksNeedDescriptors = false;
#endif

// Lowers this process's limit of open files to those that it has open, so that it can open no more (EMFILE), as a low
// `ulimit -n` does, until the object ends.
class NoMoreOpenFiles {
public:
    NoMoreOpenFiles();
    ~NoMoreOpenFiles();
    NoMoreOpenFiles(const NoMoreOpenFiles&) = delete;
    NoMoreOpenFiles& operator=(const NoMoreOpenFiles&) = delete;

private:
    unsigned long m_usualLimit = 0;
};

}
