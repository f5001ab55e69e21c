// Consumables and kits: effect durations, addiction chances, the effect
// chain and its timing, temporary effects on and off, overdoses, the
// evaluations, the first-aid kit spent through the actor's healing, kits
// that do not stack, and the repair kit as a vehicle's spare part.
#include <gtest/gtest.h>

#include <string>

#include "game/core/Chems.h"
#include "game/core/OTraits.h"
#include "game/core/PerkTable.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/collectable/Consumable.h"
#include "game/entity/collectable/RepairObject.h"
#include "game/entity/collectable/SkillConsumable.h"
#include "game/entity/collectable/TrapTrigger.h"
#include "game/entity/vehicle/Vehicle.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/entity/collectable/TrapFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::Vector3;
using halcyx::WideString;
using test::TrapUnit;

// Adds two helpers: drug() builds an item whose chain has a single step, and strength() reads a
// unit's strength after an update. Tests that need a longer chain switch on further effects
// themselves.
class Consumables : public test::TrapTest {
protected:
    // A drug of one temporary effect: +2 strength at the multiplier for the minutes.
    Consumable& drug(float multiplier, int32_t minutes)
    {
        Consumable& made = make<Consumable>();
        // All effects are switched off first, because one left enabled would keep the chain going
        // after the primary effect ends.
        for (int32_t i = 0; i < Consumable::EffectCount; ++i)
            made.effect(i).enabled = false;
        ConsumableEffect& primary = made.effect(0);
        primary.enabled = true;
        primary.attributes.stats.values[Stats::Strength] = 2;
        // The duration type is left at its default, which the tests count on being minutes: 10
        // gives 600000 ms.
        primary.duration = minutes;
        primary.multiplier = multiplier;
        return made;
    }
    // The final strength, the blocks brought up to date first (the race's least strength applies).
    int32_t strength(TrapUnit& unit)
    {
        // Adding an empty effect that is not temporary changes no figure but makes the unit work
        // out its blocks again, so a base value the test has just written reaches the final one.
        Attributes none;
        none.temporaryEffect = 0;
        unit.addAttributeEffect(none, false, 1.0f);
        return unit.getAttributes()->stats.value(Stats::Strength);
    }
};

TEST_F(Consumables, DurationsInSingleAndMultiplayer)
{
    struct Case {
        int32_t duration;
        const char* type;
        bool multiplayer;
        int64_t ms;
    };
    // An hour counts as 20 minutes, so 2 Hours give 2 * 1200000 ms. Multiplayer keeps the time
    // within 90000 and 240000: 1 minute is raised from 60000, 10 Hours are cut from 12000000, and
    // 3 minutes lie between and stay. In single player 10 minutes keep their 600000, above that
    // upper limit.
    for (const Case& c : {Case{2, "Hours", false, 2400000}, Case{1, "Hours", false, 1200000},
                          Case{10, "Minutes", false, 600000}, Case{1, "Minutes", true, 90000},
                          Case{10, "Hours", true, 240000}, Case{3, "Minutes", true, 180000}}) {
        ConsumableEffect effect;
        effect.duration = c.duration;
        effect.durationType = WideString(c.type);
        EXPECT_EQ(Consumable::effectDurationMs(effect, c.multiplayer), c.ms)
            << c.duration << " " << c.type << (c.multiplayer ? " multiplayer" : "");
    }
}

TEST_F(Consumables, AddictionChanceByPerkAndTraits)
{
    struct Case {
        int32_t chance;
        bool flowerChild, reliant, resistant;
        int32_t expected;
    };
    // Reliance doubles 50 to 100, and with the perk as well the chance is back at 50. Resistance
    // halves it and drops the fraction, so a chance of 1 becomes 0.
    for (const Case& c : {Case{50, true, true, false, 50}, Case{50, false, false, true, 25},
                          Case{1, false, false, true, 0}, Case{50, false, true, false, 100},
                          Case{50, false, false, false, 50}}) {
        Attributes target;
        target.perks.ranks[PerkIndex::FlowerChild] = c.flowerChild ? 1 : 0;
        target.otraits.flags[OTraits::ChemReliant] = c.reliant ? 1 : 0;
        target.otraits.flags[OTraits::ChemResistant] = c.resistant ? 1 : 0;
        EXPECT_EQ(Consumable::addictionChance(c.chance, target), c.expected) << c.chance;
    }
}

TEST_F(Consumables, ATemporaryEffectGoesOnAndComesOffAtTheMultiplier)
{
    TrapUnit& user = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    user.attributes_.base.stats.values[Stats::Strength] = 5;
    // Measured, not taken to be the 5 written above, since the final value may differ from the
    // base.
    const int32_t before = strength(user);
    Consumable& pill = drug(2.0f, 10);
    const UseResult used = pill.use(user.handle(), user.handle());
    EXPECT_EQ(used.flags, 0);
    EXPECT_EQ(strength(user), before + 4) << "+2 at 2.0";
    EXPECT_EQ(pill.attached(), user.handle());
    // The clock starts at 1000 and the ten minutes are added to it; the end is a point in game
    // time, not a countdown.
    EXPECT_EQ(pill.nextGameThink(), 1000 + 600000);
    // Nothing runs by itself here: the test moves the clock to exactly the due time and calls the
    // think by hand.
    world().gameTimeMs = 1000 + 600000;
    pill.gameThink();
    EXPECT_EQ(strength(user), before) << "taken off at the end";
    EXPECT_TRUE(pill.isDestroyed()) << "the chain is over";

    Consumable& lasting = drug(1.0f, 1);
    // With this mark at 0 the end of the duration still arrives, but the think takes nothing off.
    lasting.effect(0).attributes.temporaryEffect = 0;
    lasting.use(user.handle(), user.handle());
    // Added to the clock, which the first half of the test has already moved to 601000.
    world().gameTimeMs += 60000;
    lasting.gameThink();
    EXPECT_EQ(user.getAttributes()->stats.value(Stats::Strength), before + 2) << "a lasting effect stays";
}

TEST_F(Consumables, TheChainKeepsItsOwnTimeHoweverLateAThinkRuns)
{
    TrapUnit& user = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    Consumable& pill = drug(1.0f, 10);
    // Effect 1 stays disabled, so the chain has to pass over it and go from 0 straight to 2.
    pill.effect(2).enabled = true;
    pill.effect(2).duration = 5;
    pill.use(user.handle(), user.handle());
    EXPECT_EQ(pill.nextGameThink(), 1000 + 600000);
    world().gameTimeMs = 1000 + 700000; // a late think
    pill.gameThink();
    EXPECT_EQ(pill.state(), 2) << "the Final effect runs";
    // The second effect counts from when the first was due to end: 601000 + 300000 = 901000.
    // Counting from the late think at 701000 would give 1001000, and every delay would lengthen
    // the chain.
    EXPECT_EQ(pill.nextGameThink(), 1000 + 900000) << "15 minutes after the use";
}

TEST_F(Consumables, AnOverdoseEndsTheUseWithoutEffectAndRobotsAndTheDeadTakeNothing)
{
    TrapUnit& user = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    const int32_t before = strength(user);
    Consumable& heavy = drug(1.0f, 10);
    heavy.setOverdosePoints(10000);
    heavy.use(user.handle(), user.handle());
    // An overdose uses the item up although it gives nothing, unlike the refused use further down,
    // which leaves it whole.
    EXPECT_TRUE(heavy.isDestroyed());
    EXPECT_EQ(strength(user), before) << "no effect";

    TrapUnit& patient = unit(1, Vector3(20.0f, 0.0f, 10.0f));
    // No hit points left marks the patient as dead, and the refusal comes from the patient, not
    // from the user.
    patient.status_.hitPoints = 0;
    Consumable& refused = drug(1.0f, 10);
    EXPECT_EQ(refused.use(user.handle(), patient.handle()).flags, Reason::DoesNothing);
    EXPECT_FALSE(refused.isDestroyed()) << "a refused use keeps the item";
}

TEST_F(Consumables, AGoodFruitRunsTaggedAndABadOneBringsOnTheGoodOnesOfItsEaterOnly)
{
    TrapUnit& eater = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    TrapUnit& neighbour = unit(1, Vector3(20.0f, 0.0f, 10.0f));
    // The return type is spelled out because a lambda would otherwise return a copy, and the tests
    // need the item itself.
    const auto fruit = [&](const char* sprite) -> Consumable& {
        Consumable& made = drug(1.0f, 1);
        // The drug's own +2 is cleared, so any strength seen later was put there by the fruit.
        made.effect(0).attributes.stats.values[Stats::Strength] = 0;
        made.setCategory("food");
        made.setSprite(WideString(sprite));
        return made;
    };
    // A fruit eaten when the eater's own stream next draws below 0.25 (a good one), or not.
    const auto eat = [&](TrapUnit& who, bool good) -> Consumable& {
        // Tries seeds until the first draw falls on the wanted side of 0.25. The loop has no upper
        // bound and ends with the first match.
        for (int32_t seed = 0;; ++seed) {
            halcyx::Random probe;
            // This must match how a unit seeds its own stream, the seed plus its table index. If
            // that changes, the search picks seeds for the wrong outcome.
            probe.seed = static_cast<uint32_t>(seed + static_cast<int32_t>(who.tableIndex()));
            if ((probe.unit() < 0.25f) == good) {
                who.seed_ = seed;
                break;
            }
        }
        Consumable& f = fruit("sprites/items/Fruit.spr");
        // The perk of the current block: an effect put on before brings the block up to date from the base.
        who.attributes_.final.perks.ranks[PerkIndex::WayOfTheFruit] = 1;
        f.use(who.handle(), who.handle());
        return f;
    };
    Consumable& apple = fruit("sprites/items/fruitFood.spr");
    // Perk and category are both in place for this item, so the spelling of the sprite name is
    // what keeps it from being a fruit; the comparison minds upper and lower case.
    eater.attributes_.final.perks.ranks[PerkIndex::WayOfTheFruit] = 1;
    apple.use(eater.handle(), eater.handle());
    EXPECT_TRUE(apple.tagName().isEmpty()) << "only a sprite naming \"Fruit\" is a fruit";
    EXPECT_EQ(apple.effect(0).duration, 1);

    Consumable& good = eat(eater, true);
    EXPECT_EQ(good.tagName().toUtf8(), "wayOfTheFruit");
    // A good fruit rewrites its own first effect: strength goes from 0 to 1 and the duration from
    // 1 minute to 15.
    EXPECT_EQ(good.effect(0).attributes.stats.value(Stats::Strength), 1);
    EXPECT_EQ(good.effect(0).duration, 15);
    EXPECT_EQ(good.effect(0).durationType.toUtf8(), "Minutes");
    EXPECT_EQ(good.nextGameThink(), world().gameTimeMs + 15 * 60000) << "the good fruit's own 15 minutes";
    Consumable& neighbours = eat(neighbour, true);
    // Both good fruits must still be running here, or the first one's end below would prove
    // nothing about the bad fruit.
    ASSERT_FALSE(good.isDestroyed());

    Consumable& bad = eat(eater, false);
    EXPECT_TRUE(bad.tagName().isEmpty());
    // The clock has not moved since the good fruit was eaten, so its 15 minutes cannot have run
    // out by themselves.
    EXPECT_TRUE(good.isDestroyed()) << "the eater's good fruit came on at once and ended";
    EXPECT_FALSE(neighbours.isDestroyed()) << "another unit's fruit runs on";
    EXPECT_EQ(neighbours.attached(), neighbour.handle());
}

TEST_F(Consumables, TrapsTriggersAndKitsAskTheirActionCostsOfTheUser)
{
    TrapUnit& user = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    TrapTrigger& trigger = make<TrapTrigger>();
    Trap& mine = make<Trap>();
    const auto kit = [&](const char* skill) -> Entity& {
        SkillConsumable& made = make<SkillConsumable>();
        made.setSkillType(skill);
        return made;
    };
    struct Case {
        // A pointer to an item that make() created; it stays good after the kit lambda returns,
        // since the lambda only hands on a reference.
        Entity* item;
        const char* label;
        int32_t plain;    // a user without perks
        int32_t adjusted; // with Bonus Rate of Fire and a rank of the medic's perk
    };
    // With both perks on, the trap and the trigger get cheaper by 1 and the two healing kits by 2,
    // while repair stays at 15.
    const Case cases[] = {
        {&mine, "trap", 4, 3},
        {&trigger, "trigger", 4, 3},
        {&kit("firstAid"), "first aid", 10, 8},
        {&kit("doctor"), "doctor", 15, 13},
        {&kit("repair"), "repair", 15, 15},
        {&kit("None"), "no skill", 0, 0},
    };
    for (const Case& c : cases) {
        // The row before left both perks on, so they are cleared before the plain cost is asked.
        user.attributes_.final.perks.ranks[PerkIndex::BonusRateofFire] = 0;
        user.attributes_.final.perks.ranks[PerkIndex::Stat] = 0;
        EXPECT_EQ(c.item->getAttackCost(user.handle()), c.plain) << c.label;
        user.attributes_.final.perks.ranks[PerkIndex::BonusRateofFire] = 1;
        user.attributes_.final.perks.ranks[PerkIndex::Stat] = 1;
        EXPECT_EQ(c.item->getAttackCost(user.handle()), c.adjusted) << c.label;
    }
    // A kit without a skill looks for an action named None, which has no cost: it reports that and
    // answers 0.
    EXPECT_TRUE(reported("cannot find cost for action: None"));

    // The actor pays what the item asks, and the table's cost of the action for no item.
    user.attributes_.final.perks.ranks[PerkIndex::BonusRateofFire] = 0;
    // The pool is filled to a known 20, so each payment can be read off as a difference.
    user.most = 20.0f;
    user.status_.actionPoints = 20.0f;
    // canAfford also takes the points when it answers true: 20 - 4 = 16 for the trap, then 16 - 2
    // = 14 for the action without an item. Only Bonus Rate of Fire was cleared, and the trap is
    // back at 4, so its discount comes from that perk.
    EXPECT_TRUE(user.canAfford(WideString("activate"), mine.handle()));
    EXPECT_FLOAT_EQ(user.status_.actionPoints, 16.0f) << "Set Trap";
    EXPECT_TRUE(user.canAfford(WideString("activate"), EntityHandle()));
    EXPECT_FLOAT_EQ(user.status_.actionPoints, 14.0f) << "activate";
}

TEST_F(Consumables, EvaluationsAnswerZeroWithNothingToCure)
{
    TrapUnit& user = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    Consumable& stimpack = make<Consumable>();
    // The evaluations work with the middle of the range, 15 for 10 to 20.
    stimpack.setRandomEffect("hitPoints", 10, 20);
    user.status_.hitPoints = 5;
    EXPECT_FLOAT_EQ(stimpack.getHealValue(user.handle()), 20.0f / 20.0f) << "(5 + 15) / 20";
    // 15 + 15 is 30 against a maximum of 20. Healing too much lowers the value only a little, so a
    // wasteful item still ranks above one that does little.
    user.status_.hitPoints = 15;
    EXPECT_FLOAT_EQ(stimpack.getHealValue(user.handle()), 1.0f - 0.1f) << "10 over, at most 0.1 off";
    // A maximum of 0 would otherwise be divided by.
    user.attributes_.final.derived.values[Derived::MaxHitPoints] = 0;
    EXPECT_FLOAT_EQ(stimpack.getHealValue(user.handle()), 0.0f) << "a maximum of 0";

    Consumable& antidote = make<Consumable>();
    antidote.setRandomEffect("poisonPoints", 10, 10);
    EXPECT_FLOAT_EQ(antidote.getPoisonCureValue(user.handle()), 0.0f) << "no poison";
    // An item counts only for the attribute its random effect names, so this one is worth nothing
    // against radiation.
    EXPECT_FLOAT_EQ(antidote.getRadiationCureValue(user.handle()), 0.0f) << "another attribute";
    user.status_.poisonPoints = 20;
    EXPECT_FLOAT_EQ(antidote.getPoisonCureValue(user.handle()), 0.5f) << "(20 - 10) / 20";
    user.status_.poisonPoints = 5;
    EXPECT_FLOAT_EQ(antidote.getPoisonCureValue(user.handle()), 1.0f - 0.1f) << "5 over, at most 0.1 off";

    Consumable& boost = drug(1.0f, 10);
    EXPECT_FLOAT_EQ(boost.getBoostValue(user.handle()), 1.0f);
    boost.effect(0).attributes.stats.values[Stats::Strength] = 0;
    // Charisma is the only change left on the item, so the 0 shows that it is not among the
    // counted ones.
    boost.effect(0).attributes.stats.values[Stats::Charisma] = 5;
    EXPECT_FLOAT_EQ(boost.getBoostValue(user.handle()), 0.0f) << "charisma does not count";
}

TEST_F(Consumables, MultipliersComeBackEachFromTheRecordAndTheFirstOtherThanOneFromABlock)
{
    Consumable& pill = make<Consumable>();
    // A block keeps a single multiplier for the whole item, the first that is not 1. Here that is
    // 0.5 from the second effect, and all of them read it back; the 2.0 and both 1.0 are lost. The
    // record keeps one for each. The list needs an entry for every effect up to EffectCount.
    const float multipliers[] = {1.0f, 0.5f, 2.0f, 1.0f};
    for (int32_t i = 0; i < Consumable::EffectCount; ++i)
        pill.effect(i).multiplier = multipliers[i];
    Consumable* fromRecord = readRecord<Consumable>(record(pill));
    ASSERT_NE(fromRecord, nullptr);
    Consumable* fromBlock = readBlock<Consumable>(block(pill));
    ASSERT_NE(fromBlock, nullptr);
    for (int32_t i = 0; i < Consumable::EffectCount; ++i) {
        EXPECT_FLOAT_EQ(fromRecord->effect(i).multiplier, multipliers[i]) << i;
        EXPECT_FLOAT_EQ(fromBlock->effect(i).multiplier, 0.5f) << i;
    }
}

TEST_F(Consumables, AThreeUseFirstAidKitServesThreeTreatmentsThroughTheActor)
{
    TrapUnit& medic = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    skilled(medic, Skills::FirstAid, 300);
    TrapUnit& patient = unit(1, Vector3(11.0f, 0.0f, 10.0f));
    // The generated first-aid kit of the starting kits: three uses.
    halcyx::fileManager.create();
    // The search path points at the generated data for this one load and is changed back right
    // after it.
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    EntityHandle generated = loadEntityFile(WideString("entities/items/Enhancers/firstAidKit.ent"), -1);
    halcyx::fileManager.setSearchPath(WideString());
    ASSERT_TRUE(generated.isValid());
    // The cast is not checked, so the file has to hold a SkillConsumable; the ASSERT above only
    // proves that something was loaded.
    auto& kit = *static_cast<SkillConsumable*>(generated.get());
    EXPECT_EQ(kit.getMagazineCapacity(), 3);
    EXPECT_TRUE(kit.appliesSkill(WideString("firstAid")));
    EXPECT_FALSE(kit.appliesSkill(WideString("doctor")));
    // The kit is followed by its handle from here on, because the third treatment destroys it and
    // the handle can tell.
    EntityHandle kitHandle = give(medic, kit);
    for (int32_t treatment = 1; treatment <= 3; ++treatment) {
        // Put back before each round, so the patient needs treatment every time and no use is
        // saved by a refusal.
        patient.status_.hitPoints = 1;
        patient.status_.bandageLevel = 0;
        patient.applySkill(WideString("firstAid"), medic.handle(), kitHandle);
        // After the third treatment there is no kit to ask, so the count is read only after the
        // first two: 2, then 1.
        if (treatment < 3) {
            EXPECT_EQ(kitHandle.get()->getLoadedAmmoCount(), 3 - treatment) << "spent before the roll";
        }
    }
    EXPECT_FALSE(kitHandle.isValid()) << "its last use destroys it";

    // Kits of 2 and 3 uses left do not stack; 3 and 3 do.
    SkillConsumable& two = make<SkillConsumable>();
    // The capacity comes first and the uses left second. All three kits hold at most 3, so only
    // the uses left keep them apart.
    two.setUses(3, 2);
    SkillConsumable& three = make<SkillConsumable>();
    three.setUses(3, 3);
    SkillConsumable& other = make<SkillConsumable>();
    other.setUses(3, 3);
    EXPECT_FALSE(two.canMergeWith(three.handle()));
    EXPECT_TRUE(other.canMergeWith(three.handle()));
}

TEST_F(Consumables, AKitReadWithNoUsesLeftIsSpentForGood)
{
    TrapUnit& medic = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    skilled(medic, Skills::FirstAid, 300);
    TrapUnit& patient = unit(1, Vector3(11.0f, 0.0f, 10.0f));
    patient.status_.hitPoints = 1;
    SkillConsumable& kit = make<SkillConsumable>();
    kit.setSkillType("firstAid");
    // Spending a use from 0 goes to -1, so a test for exactly 0 would miss this kit and leave it
    // usable without end.
    kit.setUses(1, 0);
    EntityHandle kitHandle = give(medic, kit);
    patient.applySkill(WideString("firstAid"), medic.handle(), kitHandle);
    EXPECT_FALSE(kitHandle.isValid()) << "below 0 it is destroyed too, never healing for ever";
}

TEST_F(Consumables, AVehicleNeedsItsSparePartAndItsDifficultyCounts)
{
    TrapUnit& mechanic = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    // Each round builds its own car and part, so the failed attempt has no bearing on the one that
    // succeeds.
    for (const int32_t skill : {20, 200}) {
        Vehicle& car = make<Vehicle>();
        RepairObject& spare = make<RepairObject>();
        // The difficulty belongs to the spare the car asks for, not to the part in the mechanic's
        // hand, which is given none. At 200 the chance is 200 - 30 = 170, beyond any roll.
        spare.setDifficulty(30);
        spare.setTagName(WideString("axle"));
        car.requiredRepairObject = spare.handle();
        car.requiresRepairObject = true;
        RepairObject& part = make<RepairObject>();
        // The part held is matched to the required spare by its tag; they are two separate items.
        part.setTagName(WideString("axle"));
        const EntityHandle held = give(mechanic, part);
        skilled(mechanic, Skills::Repair, skill);
        const UseResult result = car.applySkill(WideString("repair"), mechanic.handle(), held);
        if (skill == 20) {
            EXPECT_EQ(result.key.toUtf8(), "repairFail") << "20 - 30 never succeeds";
            // A failed repair leaves the need for the part standing, so it can be tried again.
            EXPECT_TRUE(car.requiresRepairObject);
        } else {
            EXPECT_EQ(result.key.toUtf8(), "repaired");
            EXPECT_FALSE(car.requiresRepairObject);
            EXPECT_EQ(result.experience, 150);
        }
    }
    RepairObject& kit = make<RepairObject>();
    // An ordinary item that is whole answers repairDoesntNeed; the kit gives its own key instead.
    EXPECT_EQ(kit.applySkill(WideString("repair"), mechanic.handle(), EntityHandle()).key.toUtf8(), "itemUsedUp")
        << "a repair kit is never repaired itself";
}

} // namespace
} // namespace kyv
