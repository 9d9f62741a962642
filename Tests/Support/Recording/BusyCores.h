#pragma once

#include "ZorlinCore/Threads/Process.h"

#include <memory>
#include <vector>

namespace Testing {

// Busy loops on half the cores, as other heavy programs would keep them, for as long as it lives.
class BusyCores {
public:
    BusyCores();

private:
    std::vector<std::unique_ptr<Zorlin::Process>> m_loops;
};

}
