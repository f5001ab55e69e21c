// Saved games that do not hold together, over the built-in test missions:
// refused whole, and a refused read leaves a world that resets and loads a
// good save again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/gui/SaveHeader.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/XMission.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

std::string dataFile(const std::string& name)
{
    std::ifstream in(std::string(KYV_SOURCE_DIR) + "/tests/game/world/data/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where the mode lies in a saved-game block, past its header: accumulator,
// tick, frame, seed base, generator, world time and game time before it.
constexpr size_t kModeOffset = 6 * 4 + 8;

class DamagedSaveTest : public BuiltContentFixture {
protected:
    void TearDown() override
    {
        World::savedGameMode = 0;
        BuiltContentFixture::TearDown();
    }

    // Reads a saved game through a hosting server's link: true when it loaded,
    // false when the reader refused it or raised the mission error.
    bool load(const std::string& bytes, const char* name, bool savedBody = false)
    {
        World::missionPath = WideString(name);
        World::savedGameMode = savedBody ? 1 : 0;
        Server server;
        SessionLink link(&server);
        bool loaded = false;
        try {
            loaded = world().loadMission(fileOf(bytes).get(), true, nullptr, &link);
        } catch (const XMissionRead&) {
            loaded = false;
        }
        World::savedGameMode = 0;
        return loaded;
    }
};

TEST_F(DamagedSaveTest, AFailedEntityReadLeavesAWorldThatResetsAndLoadsAGoodSave)
{
    // A good save of the same base mission, made before anything is read.
    const std::filesystem::path scratch =
        std::filesystem::path(KYV_DATA_DIR).parent_path() / "scratch" / "DamagedSaveTest";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((scratch.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
    world().openMission(WideString("missions/test/ingame.mis"), true, nullptr);
    {
        Server server;
        SessionLink link(&server);
        SaveHeader saveHeader;
        ASSERT_TRUE(world().saveMission(WideString("good.sav"), nullptr, &saveHeader, &link));
    }
    std::ifstream saved(scratch / "good.sav", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(good.empty());
    world().reset();
    ASSERT_TRUE(load(good, "good.sav"));
    const int32_t units = world().entities().countEntities();
    ASSERT_GT(units, 0);
    world().reset();

    // As found, the saved game's mode is out of bounds and the clock refuses it.
    EXPECT_FALSE(load(dataFile("uaf_failed_entity_in_map.sav"), "uaf_failed_entity_in_map.sav"));
    world().reset();
    // Its mode set back to real time, the clock passes and an entity of its list fails part-way.
    // (The body file holds one byte of its own in front of the saved game's body.)
    std::string body = dataFile("uaf_failed_entity_in_map.body").substr(1);
    const size_t tag = body.find(std::string("<sgd>", 6));
    ASSERT_NE(tag, std::string::npos);
    const size_t fields = body.find('\0', tag + 6) + 1;
    body.replace(fields + kModeOffset, 4, std::string(4, '\0'));
    EXPECT_FALSE(load(worldFile(70, body), "uaf_failed_entity_in_map.sav", true));
    world().reset();
    ASSERT_TRUE(load(good, "good.sav"));
    EXPECT_EQ(world().entities().countEntities(), units);
    world().reset();
    std::filesystem::remove_all(scratch);
}

TEST_F(DamagedSaveTest, ASaveWhoseClockOrCountersLieOutOfBoundsIsRefused)
{
    for (const char* name : {"frame_number_max.sav", "last_slow_pass_min.sav", "world_time_inf.sav",
                             "world_time_nan.sav"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(load(dataFile(name), name));
        world().reset();
    }
}

TEST_F(DamagedSaveTest, ASaveRefusedWhenOpenedByItsPathRaisesTheMissionError)
{
    const std::filesystem::path scratch =
        std::filesystem::path(KYV_DATA_DIR).parent_path() / "scratch" / "DamagedSaveOpenTest";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    {
        std::ofstream out(scratch / "refused.sav", std::ios::binary);
        out << dataFile("world_time_nan.sav");
    }
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((scratch.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
    EXPECT_THROW(world().openMission(WideString("refused.sav"), true, nullptr), XMissionRead);
    world().reset();
    std::filesystem::remove_all(scratch);
}

} // namespace
} // namespace kyv::test
