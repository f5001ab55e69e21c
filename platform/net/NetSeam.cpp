/*
 * Holds the process's one seam, built on first use, and starts ENet.
 */
#include "platform/net/NetSeam.h"

#include <cstdlib>

#include <enet/enet.h>

namespace platform {

NetSeam& netSeam()
{
    static NetSeam seam;
    return seam;
}

void initialiseNetwork()
{
    // The static's initialiser runs once however often this is called, and the shutdown is
    // registered only after a successful start.
    static const bool started = [] {
        if (enet_initialize() != 0)
            return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    (void)started;
}

} // namespace platform
