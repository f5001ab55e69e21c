// Spawning's complaints (no seat for a player, a stray entry in the spawn
// cache, a random encounter short of points) are reported under the spawn
// unit's own source.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/world/World.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestFiles.h"

namespace kyv {
namespace spawnreportsource {

using halcyx::Vector3;
using halcyx::WideString;

// Each case provokes one spawning complaint in a fresh world and compares the captured warnings
// with the expected texts, source prefix included. The helpers prepare the ground: one places a
// spawn point, the other sets up a campaign with an encounter and starts the spawning. Points must
// be placed before the encounter is started, because its preparation looks for them at once. The
// world and the campaign data are shared by the cases, so the loop clears both before each
// trigger.
class SpawnReportSourceTest : public test::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
    }
    void TearDown() override
    {
        // The campaign data is global and would otherwise still be there for the next test.
        campaignData.reset();
        WorldFixture::TearDown();
    }
    void point(const char* kind, const Vector3& at)
    {
        auto* made = static_cast<SpawnPoint*>(SpawnPoint::ClassTypeSpawnPoint.create(true));
        made->type = WideString(kind);
        made->position = at;
    }
    // A campaign whose next random encounter brings the groups.
    void encounter(std::initializer_list<const char*> groups)
    {
        // A new campaign replaces the former one, so the groups of two calls do not add up.
        campaignData = std::make_unique<CampaignData>();
        for (const char* name : groups) {
            RandomForce force;
            force.name = WideString(name);
            force.alignment = WideString("bad");
            campaignData->randomForces.push_back(force);
            // The encounter refers to its groups by name; the force itself is in randomForces.
            campaignData->encounterForces.push_back(force.name);
        }
        world().setGameOptions(GameOptions(), false);
        world().prepareSpawning();
    }
};

TEST_F(SpawnReportSourceTest, EachReportNamesTheSpawnUnit)
{
    struct Case {
        const char* what;
        std::function<void()> trigger;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"a solo player without a point or a unit",
         [&] {
             world().setGameOptions(GameOptions(), false);
             world().buildSpawnCache();
             PlayerInfo record;
             record.missionPlayer = 1;
             world().connectPlayer(record, {}, true, true);
         },
         {"could not spawn player - entering mission in observer mode"}},
        {"an entity in the spawn cache that is no spawn point",
         [&] {
             // A plain entity is put straight into the list, past buildSpawnCache(), and
             // finishSpawning() meets it there.
             world().spawnList.push_back(world().entities().addEntity(std::make_unique<Entity>())->handle());
             world().finishSpawning();
         },
         {"spawn world - entity in spawn cache not a spawn point"}},
        {"an encounter on a map without points", [&] { encounter({"raiders"}); }, {"map has no spawn points"}},
        {"an encounter with one point and no revisit point",
         [&] {
             // With no revisit point the squad has no place to arrive, and the group gets none
             // either, hence two messages in this order.
             point("Generic", Vector3(100.0f, 0.0f, 100.0f));
             encounter({"raiders"});
         },
         {"could not find revisitation spawn point for single players squad",
          "not enough spawn points in random encounter"}},
        {"an encounter with more groups than points",
         [&] {
             point("Revisit", Vector3(100.0f, 0.0f, 100.0f));
             // One generic point serves the first of the two groups, and the second goes without.
             point("Generic", Vector3(130.0f, 0.0f, 130.0f));
             encounter({"raiders", "rats"});
         },
         {"not enough spawn points for full random encounter"}},
    };
    for (const Case& c : cases) {
        world().reset();
        campaignData.reset();
        // Starts after the resets, so that it holds what the trigger itself reports.
        halcyx::test::WarningCapture warnings;
        c.trigger();
        std::vector<std::string> expected;
        // The message goes into a regular expression as it is, so it must hold no special
        // characters. The number in the brackets is left open, since it may change with the
        // source.
        for (const std::string& message : c.messages)
            expected.push_back("game/world/world-spawn\\(\\d+\\): warning: " + message + "\n");
        std::vector<std::string> seen;
        // Lines from the spawn unit pass because its name contains the word; unrelated warnings
        // are dropped.
        for (const std::string& line : warnings.all())
            if (line.find("spawn") != std::string::npos)
                seen.push_back(line);
        // Stops at a differing count, as the loop below uses one index for both lists.
        ASSERT_EQ(seen.size(), expected.size()) << c.what << "\n" << warnings.text();
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(std::regex_match(seen[i], std::regex(expected[i]))) << c.what << "\n" << seen[i];
    }
}

} // namespace spawnreportsource
} // namespace kyv
