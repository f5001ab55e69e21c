// A unit killed by an energy weapon melts when the weapon reaches far (5 or
// more for its wielder) and the hits were few; a close-range one cuts it in
// half: the weapon of the killing blow decides the death the unit plays.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/CombatMessage.h"
#include "game/core/Derived.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// An energy weapon reaching as far as the test sets.
class EnergyGun : public Entity {
public:
    bool isWeapon() override { return true; }
    float getRange(EntityHandle /*user*/) override { return range; }
    WideString getDamageType() override { return WideString("energy"); }
    float range = 0.0f;
};

class Victim : public Actor {
public:
    using Actor::attributes_;
    using Actor::itemType_;
    using Actor::posture_;
    using Actor::status_;
};

class DeathKindRoadTest : public ActorTest {
protected:
    Victim& unit(int32_t player, const Vector3& at)
    {
        auto& actor = *static_cast<Victim*>(world().entities().addEntity(std::make_unique<Victim>()));
        actor.init();
        actor.itemType_ = WideString("KYV");
        actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 30;
        actor.status_.hitPoints = 30;
        actor.posture_ = WideString("Stand");
        actor.position = at;
        actor.setPlayerIndex(player);
        return actor;
    }
};

TEST_F(DeathKindRoadTest, AnEnergyKillMeltsFromAfarAndCutsInHalfUpClose)
{
    struct Case {
        float range;
        int32_t hits;
        const char* death;
    };
    const Case cases[] = {{20.0f, 1, "Melt"}, {5.0f, 3, "Melt"}, {4.0f, 1, "Cutinhalf"}, {20.0f, 4, "Cutinhalf"}};
    world().options.violenceLevel = 2; // the death kinds show
    for (const Case& c : cases) {
        SCOPED_TRACE(c.death);
        Victim& shooter = unit(0, Vector3(10.0f, 0.0f, 10.0f));
        Victim& target = unit(0, Vector3(14.0f, 0.0f, 10.0f));
        auto& gun = *static_cast<EnergyGun*>(world().entities().addEntity(std::make_unique<EnergyGun>()));
        gun.range = c.range;
        CombatMessage message;
        message.attacker = shooter.handle();
        message.target = target.handle();
        message.weapon = gun.handle();
        message.origin = shooter.position;
        message.impact = target.position;
        message.damage = 50;
        message.hits = c.hits;
        target.takeDamage(message);
        EXPECT_FALSE(target.isAlive());
        EXPECT_EQ(target.getDeathType().toUtf8(), std::string(c.death)) << "range " << c.range << ", " << c.hits << " hits";
    }
}

} // namespace
} // namespace kyv::test
