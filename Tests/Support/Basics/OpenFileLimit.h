#pragma once

namespace Testing {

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
