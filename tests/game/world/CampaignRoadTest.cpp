// The built campaign as a player plays it: a unit standing on the green strip
// along a mission's edge is on an exit grid, one a few steps inside is not;
// the units an encounter brings never have more hit points than they can.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/ActorStatus.h"
#include "game/core/Derived.h"
#include "game/core/OTraits.h"
#include "game/core/Skills.h"
#include "game/core/Traits.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "halcyx/math/Vector3.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class CampaignExitGridTest : public BuiltContentFixture {};

TEST_F(CampaignExitGridTest, AUnitStandingOnTheStripIsOnTheExitGrid)
{
    struct Case {
        const char* mission;
        Vector3 at;
        bool onGrid;
    };
    // The strip covers z 0 to 1.5 along the yard's z = 0 edge; the feet rest on the floor's top (y 0.25).
    const Case cases[] = {
        {"campaigns/missions/kyv/outpost.mis", Vector3(4.0f, 0.25f, 1.0f), true},
        {"campaigns/missions/kyv/outpost.mis", Vector3(20.0f, 0.25f, 0.5f), true},
        {"campaigns/missions/kyv/outpost.mis", Vector3(4.0f, 0.25f, 6.0f), false},
        {"campaigns/landscapes/ashfield.mis", Vector3(4.0f, 0.25f, 1.0f), true},
        {"campaigns/landscapes/ashfield.mis", Vector3(10.0f, 0.25f, 12.0f), false},
    };
    for (const Case& c : cases) {
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(WideString(c.mission), true, nullptr);
        auto* unit = static_cast<Actor*>(world().entities().addEntity(std::make_unique<Actor>()));
        unit->box = halcyx::IntegerBox{{0, 0, 0}, {2, 8, 2}};
        unit->position = c.at;
        unit->updateMapPlacement();
        ASSERT_EQ(unit->box.minimum.y, 1) << c.mission << ": the feet on the floor's top";
        EXPECT_EQ(world().isOnExitGrid(unit->handle()), c.onGrid)
            << c.mission << " at " << c.at.x << ", " << c.at.z;
    }
}

class CampaignTaskTest : public BuiltContentFixture {};

// Every built-in campaign mission gives the squad something to do (hostiles to fight or something to find)
// and a way back to the world map: the exit strip the query finds under a unit standing on it.
TEST_F(CampaignTaskTest, EveryCampaignMissionHasSomethingToDoAndItsExitGrid)
{
    struct Case {
        const char* mission;
        bool hostiles; // raiders stand on the map
    };
    const Case cases[] = {
        {"campaigns/missions/kyv/outpost.mis", true}, {"campaigns/missions/kyv/bunker.mis", false},
        {"campaigns/missions/kyv/refinery.mis", true}, {"campaigns/missions/kyv/wreck.mis", false},
        {"campaigns/missions/kyv/cache.mis", false},   {"campaigns/landscapes/plains.mis", false},
        {"campaigns/landscapes/ashfield.mis", false},
    };
    for (const Case& c : cases) {
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(WideString(c.mission), true, nullptr);
        std::vector<EntityHandle> all;
        world().entities().collectEntityHandles(all);
        ASSERT_FALSE(all.empty()) << c.mission << " does not open";
        int32_t hostiles = 0;
        int32_t finds = 0;
        for (EntityHandle handle : all) {
            Entity* entity = handle.get();
            if (entity->isActor() && !entity->isDead()) {
                const Player* seat = world().playerAt(entity->playerIndex());
                if (seat != nullptr && seat->info.team != 1 && world().alignment.at(1, seat->info.team) < 0)
                    ++hostiles;
            } else if (entity->isContainer()) {
                std::vector<EntityHandle> inside;
                entity->listItems(inside);
                finds += static_cast<int32_t>(inside.size());
            } else if (entity->isCollectable() && !entity->attached().isValid()) {
                ++finds;
            }
        }
        EXPECT_GT(finds, 0) << c.mission << ": nothing to find";
        if (c.hostiles) {
            EXPECT_GE(hostiles, 2) << c.mission << ": no raiders to fight";
        }

        auto* unit = static_cast<Actor*>(world().entities().addEntity(std::make_unique<Actor>()));
        unit->box = halcyx::IntegerBox{{0, 0, 0}, {2, 8, 2}};
        unit->position = Vector3(12.0f, 0.25f, 1.0f);
        unit->updateMapPlacement();
        EXPECT_TRUE(world().isOnExitGrid(unit->handle())) << c.mission << ": no exit grid under the strip";
    }
}

// The ready-made characters the campaign offers each come with tagged skills and traits of their own.
TEST_F(CampaignTaskTest, TheReadyMadeCharactersHaveTagsAndTraitsOfTheirOwn)
{
    std::vector<std::string> choices;
    for (const char* file : {"characters/multiplayer/ashgrove.chr", "characters/multiplayer/brandt.chr",
                             "characters/multiplayer/kestrel.chr"}) {
        EntityHandle unit = loadCharacterFile(WideString(file), 1);
        ASSERT_TRUE(unit.isValid()) << file;
        const Attributes* base = unit.get()->getBaseAttributes();
        ASSERT_NE(base, nullptr) << file;
        std::string chosen;
        int32_t tags = 0;
        for (int32_t skill = 0; skill < Skills::Count; ++skill) {
            chosen += base->skills.tags[skill] != 0 ? 'T' : '.';
            tags += base->skills.tags[skill] != 0 ? 1 : 0;
        }
        int32_t traits = 0;
        for (int32_t trait = 0; trait < OTraits::Count; ++trait)
            chosen += base->otraits.flags[trait] != 0 ? (++traits, 'X') : '.';
        EXPECT_EQ(tags, 3) << file;
        EXPECT_GE(traits, 2) << file << ": the race's flag and at least one trait";
        choices.push_back(chosen);
    }
    for (size_t a = 0; a < choices.size(); ++a)
        for (size_t b = a + 1; b < choices.size(); ++b)
            EXPECT_NE(choices[a], choices[b]) << a << " and " << b;
}

class EncounterUnitTest : public BuiltContentFixture {};

// The units the campaign's forces and the test missions bring: the hit points their files state are never more
// than their statistics give (an encounter's yakhorn stated 40 of the 22 its body allows).
TEST_F(EncounterUnitTest, AUnitLoadedFromItsTemplateHasAtMostItsMaximumHitPoints)
{
    for (const char* file : {"entities/actors/yakhorn.ent", "entities/actors/robot_security.ent",
                             "entities/actors/gun_turret.ent", "entities/actors/soldier_leather.ent",
                             "entities/actors/soldier_metal.ent", "entities/squad/demo/soldier_1.ent"}) {
        for (const int32_t level : {-1, 1, 4}) {
            EntityHandle unit = loadEntityFile(WideString(file), level);
            ASSERT_TRUE(unit.isValid()) << file;
            auto* actor = dynamic_cast<Actor*>(unit.get());
            ASSERT_NE(actor, nullptr) << file;
            const int32_t maximum = actor->attributeBlocks().final.derived.value(Derived::MaxHitPoints);
            EXPECT_GT(actor->getStatus()->hitPoints, 0) << file << " at level " << level;
            EXPECT_LE(actor->getStatus()->hitPoints, maximum) << file << " at level " << level;
        }
    }
}

TEST_F(EncounterUnitTest, TheTutorialSquadsSoldiersHaveAnAge)
{
    for (const char* file : {"entities/squad/demo/soldier_1.ent", "entities/actors/soldier_metal.ent"}) {
        EntityHandle unit = loadEntityFile(WideString(file), -1);
        ASSERT_TRUE(unit.isValid()) << file;
        const Attributes* base = unit.get()->getBaseAttributes();
        ASSERT_NE(base, nullptr) << file;
        EXPECT_GE(base->traits.value(Traits::Age), 16) << file;
    }
}

} // namespace
} // namespace kyv::test
