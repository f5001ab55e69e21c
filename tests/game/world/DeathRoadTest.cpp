// Deaths and attacks in the first tutorial as the game plays them: a unit
// killed by a shot plays its death to the end, which leaves a pool of blood
// only for a plain death in a game being played with the violence on (not
// for a death kind of its own, a training dummy, or the dead a mission is
// read with); the subject of a brain extraction counts as alive after its
// death; and an attack ordered by command plays the sequence of the weapon
// mode's animation (a burst, a kick).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "game/core/CombatMessage.h"
#include "game/core/WeaponMode.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/stream/ToolBarParam.h"
#include "game/entity/unusable/CombatFX.h"
#include "game/entity/usable/Switch.h"
#include "game/net/GameCommand.h"
#include "game/script/ActionsCampaign.h"
#include "game/script/Conditions.h"
#include "game/script/Trigger.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class DeathRoadTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        halcyx::setReportSink(quietReport);
        // Saved missions go to a folder of the test's own, before the data folder.
        scratch_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setSearchPath(
            WideString::fromUtf8((scratch_.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
    }
    void TearDown() override
    {
        halcyx::setReportSink(nullptr);
        BuiltContentFixture::TearDown();
    }
    static void quietReport(const char*) {}

    // A mission in a new world, played (the game's in-game flag, shown as the in-game window would) or not, the
    // squad spawned in the first seat.
    void openMission(const char* path, bool played, int32_t violence)
    {
        World::current = std::make_unique<World>();
        world().reset();
        world().sessionFlag = played ? 1 : 0;
        world().headlessGame = played ? 1 : 0;
        world().options.violenceLevel = violence;
        world().openMission(WideString(path), true, nullptr);
        world().options.violenceLevel = violence;
        SpawnParticipant local;
        local.record.setName("Local");
        local.record.networked = 1;
        local.record.playerId = 1;
        local.record.missionPlayer = 1;
        std::vector<SpawnParticipant> participants{local};
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
        world().options.violenceLevel = violence;
        hero = dynamic_cast<Actor*>(tagged("member1"));
        foe = dynamic_cast<Actor*>(tagged("foe1"));
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(foe, nullptr);
    }
    void openTutorial(bool played = true, int32_t violence = 1)
    {
        openMission("campaigns/missions/tutorials/tut1.mis", played, violence);
    }
    // The pools of blood in the world.
    int32_t pools()
    {
        std::vector<EntityHandle> handles;
        world().collectEntityHandles(handles);
        int32_t count = 0;
        for (EntityHandle handle : handles)
            if (auto* effect = dynamic_cast<CombatFX*>(handle.get()); effect != nullptr && effect->type == CombatFX::TypePool)
                ++count;
        return count;
    }
    // The hero's shot that kills the raider; its death animation then plays out.
    void shootFoe(int32_t damage)
    {
        CombatMessage shot;
        shot.attacker = hero->handle();
        shot.target = foe->handle();
        shot.origin = hero->position;
        shot.impact = foe->position;
        shot.damage = damage;
        shot.hits = 1;
        foe->takeDamage(shot);
        runTicks(60);
    }
    // A property set as the world editor's property bar sets it.
    static void setProperty(Entity& entity, const char* name, const std::function<void(ToolBarParam&)>& edit)
    {
        std::vector<ToolBarParam> params;
        entity.getPropertyValues(params, true);
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].name == WideString(name)) {
                edit(params[i]);
                entity.applyPropertyValues(params, static_cast<int32_t>(i), true);
                return;
            }
        ADD_FAILURE() << "no property " << name;
    }
    Entity* create(const char* className, const char* sprite, const Vector3& at)
    {
        EntityClassRegistry& classes = EntityClassRegistry::global();
        const Entity::ClassType* type = classes.classAt(classes.findClass(WideString(className)));
        Entity* made = type != nullptr ? type->create(true) : nullptr;
        if (made != nullptr) {
            made->setSprite(WideString(sprite));
            made->position = at;
            made->updateMapPlacement();
        }
        return made;
    }
    // A player's command to the hero.
    void command(uint8_t code, EntityHandle a = EntityHandle(), EntityHandle b = EntityHandle(), uint32_t value = 0)
    {
        GameCommand c;
        c.code = code;
        c.handleA = a;
        c.handleB = b;
        c.parameter = GameCommand::parameterWord(value, 0);
        hero->doCommand(c);
    }
    // The hero steps up beside the raider.
    void standBeside()
    {
        hero->position = foe->position + Vector3(1.0f, 0.0f, 0.0f);
        hero->updateMapPlacement();
    }
    // The sequences the hero plays in the ticks, each noted once.
    std::set<std::string> heroSequences(int32_t ticks)
    {
        std::set<std::string> seen;
        for (int32_t i = 0; i < ticks; ++i) {
            runTicks(1);
            seen.insert(hero->sequenceName().toUtf8());
        }
        return seen;
    }

    std::filesystem::path scratch_;
    Actor* hero = nullptr;
    Actor* foe = nullptr;
};

TEST_F(DeathRoadTest, APoolOfBloodIsLeftOnlyByAPlainDeathInAGameWithTheViolenceOn)
{
    struct Case {
        const char* name;
        bool played;
        int32_t violence;
        bool dummy;
        int32_t damage;
        int32_t pools;
    };
    const Case cases[] = {
        {"a plain death", true, 1, false, 100, 1},
        {"with the violence off", true, 0, false, 100, 0},
        {"by a death kind of its own", true, 2, false, 100, 0},
        {"of a training dummy", true, 1, true, 100, 0},
        {"in a mission not played but edited", false, 1, false, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTutorial(c.played, c.violence);
        if (c.dummy)
            setProperty(*foe, "Race Type", [](ToolBarParam& v) { v.choice = WideString("Dummy"); });
        const int32_t before = pools();
        shootFoe(c.damage);
        ASSERT_FALSE(foe->isAlive());
        EXPECT_EQ(pools() - before, c.pools) << "death kind '" << foe->getDeathType().toUtf8() << "'";
    }
}

TEST_F(DeathRoadTest, TheDeadOfAMissionBeingReadBringNoNewPools)
{
    openTutorial();
    shootFoe(100);
    const int32_t lying = pools();
    ASSERT_EQ(lying, 1);
    ASSERT_TRUE(world().saveMission(WideString("fallen.mis"), nullptr, nullptr, nullptr));
    // The mission is opened again in a game: the raider lies dead from the start, its pool with it.
    World::current = std::make_unique<World>();
    world().reset();
    world().sessionFlag = 1;
    world().headlessGame = 1;
    world().options.violenceLevel = 1;
    world().openMission(WideString("fallen.mis"), true, nullptr);
    EXPECT_EQ(pools(), lying);
    runTicks(20);
    EXPECT_EQ(pools(), lying);
}

TEST_F(DeathRoadTest, TheSubjectOfABrainExtractionStaysAliveAfterItsDeath)
{
    openTutorial();
    // The author's extractor: a switch marked "Brain Extractor" working the door of its tag, and a trigger
    // that extracts once the switch is worked.
    Entity* lever = create("Switch", "sprites/fixtures/switch.spr", hero->position + Vector3(0.5f, 0.0f, 0.0f));
    ASSERT_NE(lever, nullptr);
    lever->setTagName(WideString("extractor"));
    Entity* gate = create("Door", "sprites/fixtures/door.spr", hero->position + Vector3(0.0f, 0.0f, 2.0f));
    ASSERT_NE(gate, nullptr);
    gate->setTagName(WideString("extractor"));
    setProperty(*lever, "Brain Extractor", [](ToolBarParam& v) { v.setBool(true); });
    auto trigger = std::make_unique<Trigger>();
    auto worked = std::make_unique<ConditionObjectScriptState>();
    worked->unit = WideString("extractor");
    trigger->addProperty(std::move(worked));
    trigger->addProperty(std::make_unique<ActionBrainExtraction>());
    trigger->computeEventMask();
    world().triggers.add(std::move(trigger));
    runTicks(15);
    ASSERT_TRUE(hero->isAlive());

    lever->use(hero->handle(), EntityHandle());
    runTicks(200);
    EXPECT_TRUE(world().isBrainExtractionComplete()) << "the subject died";
    EXPECT_EQ(hero->getHitPoints(), 0);
    EXPECT_TRUE(hero->isAlive()) << "the subject of the extraction counts as alive";
}

TEST_F(DeathRoadTest, AnOrderedAttackPlaysTheSequenceOfItsWeaponModesAnimation)
{
    // A kick: the second hand's natural weapon, whose mode's animation is "Two".
    openTutorial();
    standBeside();
    command(GameCommand::SelectHand, EntityHandle(), EntityHandle(), 1);
    command(GameCommand::Attack, foe->handle(), EntityHandle(), 1);
    const std::set<std::string> kick = heroSequences(120);
    EXPECT_EQ(kick.count("StandAttackUnarmedTwo"), 1u) << "the kick's sequence";

    // A burst: the sub-machine gun's burst mode, the gun taken in hand and loaded.
    openTutorial();
    EntityHandle gun = loadEntityFile(WideString("entities/weapons/smg/smg9mm.ent"), -1);
    EntityHandle rounds = loadEntityFile(WideString("entities/items/ammo/ammo9mmBall.ent"), -1);
    ASSERT_TRUE(gun.isValid() && rounds.isValid());
    EntityHandle carried;
    ASSERT_TRUE(hero->addItem(gun, carried, 1, false).isEmpty());
    EntityHandle moved;
    ASSERT_TRUE(hero->equipFromInventory(carried, moved, 0).isEmpty());
    command(GameCommand::SelectHand, EntityHandle(), EntityHandle(), 0);
    EntityHandle smg = hero->getActiveItem();
    ASSERT_TRUE(smg.isValid());
    ASSERT_EQ(smg.get()->entPath().toUtf8(), "entities/weapons/smg/smg9mm.ent");
    // Taken in hand, the gun stands in its strongest mode, the burst; the player cycles on and back.
    command(GameCommand::CycleMode, EntityHandle(), smg);
    command(GameCommand::CycleMode, EntityHandle(), smg);
    ASSERT_EQ(smg.get()->getWeaponMode()->animationName.toUtf8(), "Burst");
    EntityHandle box;
    ASSERT_TRUE(hero->addItem(rounds, box, rounds.get()->getQuantity(), false).isEmpty());
    command(GameCommand::ItemAction);
    ASSERT_TRUE(smg.get()->hasAmmoToFire());
    standBeside();
    // The second raider down: his shot would strike the hero while the gun comes up, and the hit's recoil
    // ends the ordered attack before its burst.
    Entity* second = tagged("foe2");
    ASSERT_NE(second, nullptr);
    second->killOutright(WideString());
    command(GameCommand::Attack, foe->handle(), EntityHandle(), 1);
    const std::set<std::string> burst = heroSequences(120);
    EXPECT_EQ(burst.count("StandAttackSMGBurst"), 1u) << "the burst's sequence";
}

} // namespace
} // namespace kyv::test
