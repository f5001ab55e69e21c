// A hit on a unit of the local player's squad reaches the in-game screen: the
// squad window flashes red and the attacker is marked on the minimap; a hit
// on another player's unit shows neither.
#include <memory>

#include "game/core/CombatMessage.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WMinimap.h"
#include "game/gui/ingame/WSquadMember.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

class SquadHitRoadTest : public InGameFixture {
protected:
    // A living actor of the player with hit points to lose, a squad member of its player.
    Actor& fighter(int32_t owner, const halcyx::Vector3& at)
    {
        Actor& actor = addBlank("KYV");
        actor.setPlayerIndex(owner);
        ActorStatus status = *actor.getStatus();
        status.hitPoints = 40;
        actor.setStatus(status);
        actor.position = at;
        player(owner).members.push_back(actor.handle());
        return actor;
    }
    // What attack resolution hands the victim.
    static void hit(Actor& victim, Actor& attacker)
    {
        CombatMessage message;
        message.attacker = attacker.handle();
        message.target = victim.handle();
        message.damage = 5;
        message.hits = 0;
        message.origin = attacker.position;
        message.impact = victim.position;
        victim.takeDamage(message);
    }
};

TEST_F(SquadHitRoadTest, AHitOnTheLocalSquadFlashesItsWindowAndMarksTheAttacker)
{
    Actor& own = fighter(Local, halcyx::Vector3(10.0f, 0.0f, 10.0f));
    Actor& enemy = fighter(Other, halcyx::Vector3(20.0f, 0.0f, 12.0f));
    openMain();
    bed.frames(2);
    WGameBar& bar = *main->gameBar();
    ASSERT_EQ(bar.squadWindow(0)->member(), own.handle());

    // The other player's unit hit: nothing on this screen.
    hit(enemy, own);
    EXPECT_FALSE(bar.squadWindow(0)->redFlashOn());
    EXPECT_TRUE(bar.minimap()->markers().empty());

    hit(own, enemy);
    EXPECT_LT(own.getHitPoints(), 40);
    EXPECT_TRUE(bar.squadWindow(0)->redTimer().isRunning()) << "the hurt member's window flashes";
    ASSERT_EQ(bar.minimap()->markers().size(), 1u);
    EXPECT_EQ(bar.minimap()->markers()[0].position, halcyx::Integer3(80, 0, 48)) << "where the attacker stands";
}

} // namespace
} // namespace ingametest
