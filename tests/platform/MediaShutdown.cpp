// Test processes that open a display or a sound output end as the game does:
// once the tests are done the media services are shut down and every thread
// they started has ended, so that the leak check at exit scans a process
// that has no other thread (one that is still ending can break the check).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MediaServices.h"

namespace {

class MediaShutdown : public testing::Environment {
public:
    void TearDown() override
    {
        EXPECT_TRUE(platform::shutDownMediaServices()) << "a window or sound output is still open after the tests";
        if (!platform::waitForOtherThreadsToEnd(10000)) {
            std::string names;
            for (const std::string& name : platform::otherThreadNames())
                names += " '" + name + "'";
            ADD_FAILURE() << "threads still running after the tests:" << names;
        }
    }
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new MediaShutdown);

} // namespace
