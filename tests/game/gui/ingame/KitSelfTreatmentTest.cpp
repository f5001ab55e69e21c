// The use-hand key with a kit in the hand: the unit treats itself only when
// its own rule takes the kit's skill, hurt or not, creature or machine.
#include <memory>
#include <string>

#include "game/entity/actor/Actor.h"
#include "game/entity/collectable/SkillConsumable.h"
#include "game/net/GameCommand.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// A real actor with a kit in its first hand; only its body kind is set by the test.
class KitHolder : public Actor {
public:
    KitHolder(bool organic, int32_t hitPoints) : organic_(organic)
    {
        attributes_.final.derived.values[Derived::MaxHitPoints] = 20;
        status_.hitPoints = hitPoints;
    }
    EntityHandle getItemInSlot(int32_t slot) override { return slot == 0 ? hand : EntityHandle(); }
    bool isOrganic() override { return organic_; }
    void setOwner(int32_t player) { playerIndex_ = player; }
    EntityHandle hand;

private:
    bool organic_;
};

class KitSelfTreatmentTest : public InGameFixture {};

TEST_F(KitSelfTreatmentTest, TheUseHandKeyTreatsOnlyAUnitThatNeedsTheKitsSkill)
{
    struct Case {
        const char* skill;
        bool organic;
        int32_t hitPoints; // of 20
        bool treated;
    };
    const Case cases[] = {
        {"firstAid", true, 12, true},
        {"firstAid", true, 20, false}, // an unhurt medic keeps his kit
        {"doctor", true, 12, true},
        {"doctor", true, 20, false},
        {"firstAid", false, 12, false}, // a machine takes no first aid
        {"repair", false, 12, true},
        {"repair", false, 20, false},
        {"repair", true, 12, false},
    };
    writeFile("keys.cfg", "{Q} = {useHand1}\n");
    openMain();
    bed.frames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skill) + (c.organic ? " creature " : " machine ") + std::to_string(c.hitPoints));
        auto* unit = static_cast<KitHolder*>(
            world().entities().addEntity(std::make_unique<KitHolder>(c.organic, c.hitPoints)));
        unit->setOwner(Local);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        Entity* kit = world().entities().addEntity(std::make_unique<SkillConsumable>());
        kit->init();
        kit->setItemType(WideString(c.skill));
        unit->hand = kit->handle();
        player(Local).members = {unit->handle()};
        unit->setSelected(true, 1);
        bed.frames(1);
        const size_t before = client->outgoingCommands().size();

        bed.input().key('Q', 'q');
        bed.play(2);
        bed.input().clear();

        ASSERT_EQ(client->outgoingCommands().size(), before + (c.treated ? 1u : 0u));
        if (c.treated) {
            const GameCommand& use = client->outgoingCommands().back();
            EXPECT_EQ(use.code, GameCommand::Use);
            EXPECT_EQ(use.handleA, unit->handle());
            EXPECT_EQ(use.handleB, kit->handle());
        }
        unit->setSelected(false, 1);
    }
}

} // namespace
} // namespace ingametest
