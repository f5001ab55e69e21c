// A computer unit's brain, raising the alarm, goes only to an idle alarm of a
// friendly player: never to its enemies' alarms nor to one already ringing.
#include <memory>

#include "game/entity/usable/Alarm.h"
#include "tests/game/entity/ai/MovementFixture.h"

namespace kyv::tacticstest {
namespace {

class AlarmChoiceRoadTest : public TacticsTest {};

TEST_F(AlarmChoiceRoadTest, TheBrainRaisesOnlyAnIdleAlarmOfAFriendlyPlayer)
{
    struct Case {
        const char* name;
        int32_t owner; // 1 the unit's own computer player, 2 the human player, its enemy
        bool ringing;
        bool used;
    };
    const Case cases[] = {
        {"its own side's idle alarm", 1, false, true},
        {"the enemy's alarm", 2, false, false},
        {"an alarm already ringing", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SquadUnit* unit = addMember(Vector3(100.0f, 0.0f, 100.0f));
        unit->updateMapPlacement();
        auto* alarm = static_cast<Alarm*>(table().addEntity(std::make_unique<Alarm>()));
        alarm->init();
        alarm->setPlayerIndex(c.owner);
        alarm->position = Vector3(110.0f, 0.0f, 100.0f);
        alarm->box = halcyx::IntegerBox{{0, 0, 0}, {2, 4, 2}};
        alarm->updateMapPlacement();
        if (c.ringing)
            alarm->setActive(true);

        const float started = brainOf(unit).startTriggerAlarm(1.0f);
        EXPECT_EQ(started > 0.0f, c.used);
        EXPECT_EQ(!unit->used.empty(), c.used);
        if (c.used) {
            EXPECT_EQ(unit->used.back(), alarm->handle());
        }
        alarm->destroy();
        unit->destroy();
    }
}

} // namespace
} // namespace kyv::tacticstest
