/*
 * Starts endless shell loops for half the hardware threads: 8 give 4, while 1 or an unknown 0
 * gives one.
 */
#include "Tests/Support/Recording/BusyCores.h"

#include <thread>

namespace Testing {

BusyCores::BusyCores()
{
    const unsigned count = std::max(1u, std::thread::hardware_concurrency() / 2);
    for (unsigned core = 0; core < count; ++core) {
        m_loops.push_back(std::make_unique<Zorlin::Process>(
            Zorlin::ProcessOptions{.arguments = {"sh", "-c", "while :; do :; done"}}));
    }
}

}
