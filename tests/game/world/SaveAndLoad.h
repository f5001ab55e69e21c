#pragma once
// A world saved as the game saves it (a quick save through a host's session link) into the search path's first
// folder, and the save read back into a fresh current world.
#include <gtest/gtest.h>

#include <memory>

#include "game/gui/SaveHeader.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {

// Saves the current world under the name, the built content on the search path, and loads it into a new world.
inline void saveAndLoadWorld(const char* name)
{
    halcyx::fileManager.setSearchPath(halcyx::fileManager.searchPath() + halcyx::WideString(";") +
                                      halcyx::WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    Server host;
    SessionLink writer(&host);
    SaveHeader header;
    ASSERT_TRUE(World::current->saveMission(halcyx::WideString(name), nullptr, &header, &writer));
    World::current = std::make_unique<World>();
    World::current->reset();
    World::savedGameMode = 1;
    Server loaded;
    SessionLink reader(&loaded);
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(halcyx::WideString(name), halcyx::openRead);
    const bool read = World::current->loadMission(file.get(), true, nullptr, &reader);
    World::savedGameMode = 0;
    ASSERT_TRUE(read);
}

} // namespace kyv::test
