// The muzzle flash of a shot: it follows the shooter a unit and a half along
// its local z, whatever the fire frame's offset, and it comes only once the
// shot is settled (the ammunition used, a critical miss's harm done).
#include <gtest/gtest.h>

#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/unusable/Light.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapManager.h"
#include "tests/game/core/combat/RulesFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

// The lights that follow the holder.
std::vector<Light*> lightsOn(World& world, EntityHandle holder)
{
    std::vector<Light*> found;
    EntityTable& table = world.entities();
    for (uint32_t i = 1; i < table.slotCount(); ++i) {
        Entity* entity = table.slot(i).entity;
        if (entity != &table.nullEntity() && !entity->isDestroyed() && entity->isLight() &&
            entity->attached() == holder)
            found.push_back(static_cast<Light*>(entity));
    }
    return found;
}

// A weapon that notes, when its ammunition is used, how many lights already follow its user.
class WatchedWeapon : public TestWeapon {
public:
    bool consumeAmmo() override
    {
        lightsAtConsume = static_cast<int32_t>(lightsOn(*World::current, user).size());
        return TestWeapon::consumeAmmo();
    }
    EntityHandle user;
    int32_t lightsAtConsume = -1;
};

class MuzzleLight : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        registerEntityClasses();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    }
    void TearDown() override
    {
        halcyx::fileManager.setSearchPath(WideString(";"));
        CombatTest::TearDown();
    }
};

TEST_F(MuzzleLight, FollowsTheShooterAUnitAndAHalfAheadOnceTheShotIsSettled)
{
    // Fire-frame offsets as sprites give them: the light's place does not depend on them.
    const Integer3 offsets[] = {{0, 0, 0}, {8, 24, 12}, {-16, 40, -4}};
    for (const Integer3& offset : offsets) {
        SCOPED_TRACE(std::to_string(offset.x) + "," + std::to_string(offset.y) + "," + std::to_string(offset.z));
        CombatActor& shooter = addActor();
        place(shooter, Vector3(10.0f, 0.0f, 10.0f));
        shooter.attributes_.final.derived.values[Derived::MaxActionPoints] = 20;
        shooter.status_.actionPoints = 20.0f;
        WatchedWeapon& weapon = add<WatchedWeapon>();
        weapon.mode.spread = WideString("None");
        weapon.mode.lightFx = WideString("SinglePlasma");
        weapon.user = shooter.handle();
        shooter.equipped_[0] = weapon.handle();
        shooter.activeItem = weapon.handle();
        ASSERT_EQ(shooter.requestAttackPoint(Vector3(10.0f, 0.0f, 15.0f)).failureFlags, 0);

        shooter.attack(offset);
        EXPECT_EQ(weapon.lightsAtConsume, 0) << "no light before the ammunition is used";
        const std::vector<Light*> lights = lightsOn(world(), shooter.handle());
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_TRUE(lights[0]->attachFrame.translation == Vector3(0.0f, 0.0f, 1.5f));
    }
}

} // namespace
} // namespace kyv::test
