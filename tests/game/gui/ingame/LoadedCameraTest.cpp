// A loaded game opens where its view stood when it was saved: the squad of a
// saved game is seated after the read has ended, through the same spawn as a
// new mission's, and that spawn leaves the view on the saved camera; a new
// mission's spawn puts it on the squad's entry.
#include "game/entity/placed/SpawnPoint.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/IntegerBox.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

class LoadedCameraTest : public InGameFixture {};

TEST_F(LoadedCameraTest, TheSpawnOfALoadedGameLeavesTheViewOnTheSavedCamera)
{
    WGameMain& screen = openMain();
    world().map().setCameraBounds(halcyx::IntegerBox{{0, 0, 0}, {400, 0, 400}});
    const halcyx::Vector3 saved(30.0f, 2.0f, 40.0f);
    const halcyx::Vector3 entry(10.0f, 0.0f, 12.0f);
    auto* point = static_cast<SpawnPoint*>(SpawnPoint::ClassTypeSpawnPoint.create(true));
    ASSERT_NE(point, nullptr);
    point->position = entry;
    player(Local).info.networked = 1;
    struct Row {
        const char* name;
        uint8_t resumed;
        halcyx::Vector3 expected;
    };
    const Row rows[] = {{"a new mission", 0, entry}, {"a loaded game", 1, saved}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        screen.view()->centerOn(halcyx::Vector3(60.0f, 0.0f, 70.0f));
        // What the read of a saved game leaves, and what the client does before it seats the players.
        world().savedCamera = saved;
        world().resumedGame = row.resumed;
        World::savedGameMode = 0;
        world().spawnSquad(point->handle(), Local, World::SquadFiles(), WideString("entry"), false);
        EXPECT_EQ(screen.view()->viewOrigin(), row.expected);
        EXPECT_EQ(world().focusHeight, row.expected.y);
    }
    world().resumedGame = 0;
}

} // namespace
} // namespace ingametest
