// A drug a unit takes runs on the unit: the unit's use step hands it over,
// the unit owns it while its effects run (a stored unit takes it along and it
// wears off after all), its end lets it go, and a bad fruit ends the good
// fruits running on its eater through the eater's own list.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/PerkTable.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/collectable/Consumable.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/file/StringFile.h"
#include "tests/game/entity/collectable/TrapFixture.h"

namespace kyv {
namespace {

using halcyx::Vector3;
using halcyx::WideString;
using test::TrapUnit;

class RunningDrugReachedTest : public test::TrapTest {
protected:
    // A drug of one temporary effect, +2 strength for ten minutes, in the unit's pack.
    EntityHandle drugFor(TrapUnit& taker)
    {
        Consumable& made = make<Consumable>();
        for (int32_t i = 0; i < Consumable::EffectCount; ++i)
            made.effect(i).enabled = false;
        ConsumableEffect& primary = made.effect(0);
        primary.enabled = true;
        primary.attributes.stats.values[Stats::Strength] = 2;
        primary.duration = 10;
        return give(taker, made);
    }
    // The running consumables the unit owns.
    static std::vector<Entity*> runningOn(Entity& unit)
    {
        std::vector<EntityHandle> owned;
        unit.collectOwnedEntities(owned);
        std::vector<Entity*> drugs;
        for (EntityHandle handle : owned)
            if (handle.isValid() && dynamic_cast<Consumable*>(handle.get()) != nullptr && !handle.get()->isDestroyed())
                drugs.push_back(handle.get());
        return drugs;
    }
};

TEST_F(RunningDrugReachedTest, TheTakerOwnsItsRunningDrugUntilItEnds)
{
    TrapUnit& taker = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    const EntityHandle pack = drugFor(taker);
    EXPECT_TRUE(taker.applyUse(pack, taker.handle()).isEmpty());
    const std::vector<Entity*> running = runningOn(taker);
    ASSERT_EQ(running.size(), 1u) << "the drug taken runs on its taker";
    Entity* drug = running[0];
    EXPECT_EQ(drug->attached(), taker.handle());

    world().gameTimeMs = drug->nextGameThink();
    drug->gameThink();
    EXPECT_TRUE(drug->isDestroyed()) << "its one effect ended";
    EXPECT_TRUE(runningOn(taker).empty()) << "and the taker let it go";
}

TEST_F(RunningDrugReachedTest, AStoredUnitTakesItsRunningDrugAlongAndItStillWearsOff)
{
    TrapUnit& taker = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    taker.attributes_.base.stats.values[Stats::Strength] = 5;
    taker.applyUse(drugFor(taker), taker.handle());
    ASSERT_EQ(runningOn(taker).size(), 1u);

    // The unit leaves as a record (as a squad member leaves a mission) and comes back from it.
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(writeEntity(out, taker.handle()));
    }
    halcyx::BIStream in(file.get(), true);
    in.seek(0);
    EntityHandle back = readEntity(in, false);
    ASSERT_TRUE(back.isValid());
    Entity& unit = *back.get();
    const std::vector<Entity*> running = runningOn(unit);
    ASSERT_EQ(running.size(), 1u) << "the drug came along";
    Entity* drug = running[0];
    EXPECT_EQ(drug->attached(), back) << "working on the unit read back";
    EXPECT_EQ(unit.getAttributes()->stats.value(Stats::Strength), 7) << "5 and the drug's 2";

    world().gameTimeMs = drug->nextGameThink();
    drug->gameThink();
    EXPECT_EQ(unit.getAttributes()->stats.value(Stats::Strength), 5) << "the boost wore off";
    EXPECT_TRUE(runningOn(unit).empty());
}

TEST_F(RunningDrugReachedTest, ABadFruitEndsTheGoodFruitsOnItsEatersList)
{
    TrapUnit& eater = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    eater.attributes_.final.perks.ranks[PerkIndex::WayOfTheFruit] = 1;
    // A fruit eaten through the use step when the eater's own stream next draws below 0.25 (good), or not.
    const auto eat = [&](bool good) {
        for (int32_t seed = 0;; ++seed) {
            halcyx::Random probe;
            probe.seed = static_cast<uint32_t>(seed + static_cast<int32_t>(eater.tableIndex()));
            if ((probe.unit() < 0.25f) == good) {
                eater.seed_ = seed;
                break;
            }
        }
        Consumable& fruit = make<Consumable>();
        for (int32_t i = 0; i < Consumable::EffectCount; ++i)
            fruit.effect(i).enabled = false;
        fruit.effect(0).enabled = true;
        fruit.effect(0).duration = 1;
        fruit.setCategory("food");
        fruit.setSprite(WideString("sprites/items/Fruit.spr"));
        eater.attributes_.final.perks.ranks[PerkIndex::WayOfTheFruit] = 1;
        eater.applyUse(give(eater, fruit), eater.handle());
    };
    eat(true);
    const std::vector<Entity*> good = runningOn(eater);
    ASSERT_EQ(good.size(), 1u);
    EXPECT_EQ(good[0]->tagName().toUtf8(), "wayOfTheFruit");
    const int32_t before = eater.getAttributes()->stats.value(Stats::Strength);

    eat(false);
    EXPECT_TRUE(good[0]->isDestroyed()) << "the good fruit came on at once and ended";
    EXPECT_EQ(eater.getAttributes()->stats.value(Stats::Strength), before + 1) << "its +1 strength came on";
    for (Entity* left : runningOn(eater))
        EXPECT_NE(left->tagName().toUtf8(), "wayOfTheFruit") << "no good fruit is left on the list";
}

} // namespace
} // namespace kyv
