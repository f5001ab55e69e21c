// The characters a player captures at the start of a multiplayer mission and
// restores at a round restart, and the member changes it keeps for a respawn.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/Experience.h"
#include "game/entity/CharacterBlock.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class ActorCharacterTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        registerEntityClasses();
        world().multiplayer = 1;
        world().options.respawning = true;
        world().options.allowXP = true;
        addPlayerRecords();
        world().players[1].info.team = 2;
    }

    // A human unit of player 1 in its squad, a named character of race "KYV" with luck 9.
    ProbeActor& addUnit()
    {
        auto* actor = static_cast<ProbeActor*>(world().entities().addEntity(std::make_unique<ProbeActor>()));
        actor->init();
        actor->onSpawn();
        if (actor->attached().isValid())
            actor->attached()->destroy();
        actor->setAttached(EntityHandle());
        ActorAttributes scratch;
        AttributeChanges character;
        EXPECT_TRUE(character.setRace(scratch, WideString("KYV"), true));
        EXPECT_TRUE(character.setName(scratch, WideString("Ann"), true));
        EXPECT_TRUE(actor->setCharacterChanges(character, true));
        actor->status_.hitPoints = maxHp(*actor);
        actor->setPlayerIndex(1);
        world().players[1].members.push_back(actor->handle());
        return *actor;
    }
    static int32_t maxHp(ProbeActor& actor) { return actor.attributes_.final.derived.value(Derived::MaxHitPoints); }
};

TEST_F(ActorCharacterTest, ARoundRestartRestoresCapturedCharactersAtFullHitPoints)
{
    ProbeActor& first = addUnit();
    ProbeActor& second = addUnit();
    Player& player = world().players[1];
    player.captureCharacters();
    ASSERT_EQ(player.characters.size(), 2u);
    EXPECT_EQ(second.getStartIndex(), 1);

    // During the round the first unit's character changed and it was hurt.
    first.attributes_.base.stats.values[Stats::Luck] = 2;
    first.attributes_.recompute();
    first.status_.hitPoints = 1;
    second.status_.hitPoints = 2;
    for (int32_t i = 0; i < 2; ++i)
        player.restoreCharacter(i);
    EXPECT_EQ(first.attributes_.base.stats.value(Stats::Luck),
              second.attributes_.base.stats.value(Stats::Luck)); // the character as captured
    EXPECT_EQ(first.status_.hitPoints, maxHp(first));
    EXPECT_EQ(second.status_.hitPoints, maxHp(second));

    // Outside multiplayer nothing is restored; slots out of range apply nothing.
    world().multiplayer = 0;
    first.status_.hitPoints = 1;
    player.restoreCharacter(0);
    EXPECT_EQ(first.status_.hitPoints, 1);
    EXPECT_FALSE(player.applyCharacter(5, first));
    player.clearCharacterVector(0);
    EXPECT_TRUE(player.characters[0].changes.isEmpty());
}

TEST_F(ActorCharacterTest, KeptMemberChangesReturnAfterARespawn)
{
    auto* point = static_cast<SpawnPoint*>(SpawnPoint::ClassTypeSpawnPoint.create(true));
    point->type = WideString(World::SpawnSpecificPlayer);
    point->setPlayerIndex(1);
    point->desiredTeam = 2;
    point->position = Vector3(30.0f, 0.0f, 30.0f);
    world().buildSpawnCache();

    ProbeActor& unit = addUnit();
    Player& player = world().players[1];
    player.captureCharacters();
    unit.saveSnapshot();
    ASSERT_NE(unit.snapshot(), nullptr);
    unit.gainExperience(experienceForLevel(3));
    EXPECT_EQ(unit.getLevel(), 3);
    ASSERT_FALSE(player.memberChanges[0].isEmpty());

    unit.reset();
    auto* fresh = dynamic_cast<Actor*>(player.members[0].get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, &unit);
    EXPECT_EQ(fresh->getLevel(), 3) << "the experience gained before the respawn comes back";
    EXPECT_EQ(fresh->getHitPoints(), fresh->getAttributes()->derived.value(Derived::MaxHitPoints));

    // A slot out of range keeps nothing.
    player.addMemberChanges(AttributeChanges(50), 4);
    EXPECT_EQ(player.memberChanges.size(), 1u);
}

} // namespace
} // namespace kyv::test
