// The collectable base: stacks split, merge and stack, weight and
// requirements, the worn effect, repairs, the story items' tags, and the
// record and property block of every item class.
#include <cstdint>
#include <string>

#include "tests/game/entity/collectable/ItemFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

using CollectableTest = ItemTest;

// Splitting count items off a stack of `held`: what the part and the rest hold, and whether it is noted.
struct SplitCase {
    int32_t held;
    // A unique stack is never divided: the call hands back the stack itself, whatever it holds.
    bool unique;
    int32_t count;
    int32_t part;      // items in the returned stack; -1: the null handle
    int32_t left;      // items left here; -1: this stack is gone
    bool self;         // the stack itself is returned
    const char* noted; // a report that must be made, or ""
};

TEST_F(CollectableTest, SplittingTakesTheAskedItemsOffIntoANewStack)
{
    // Asking 5 for 7 is cut to the 5 it has and reported, and the source goes. Asking for 0 or -2
    // gives the null handle and leaves all 5, without a report. A unique stack of 3 asked for 1
    // comes back whole with its 3 and a report, while a unique single item asked for 1 is handed
    // over silently.
    const SplitCase cases[] = {
        {5, false, 3, 3, 2, false, ""},
        {5, false, 5, 5, -1, false, ""},
        {5, false, 7, 5, -1, false, "trying to split off more items than exist"},
        {5, false, 0, -1, 5, false, ""},
        {5, false, -2, -1, 5, false, ""},
        {1, true, 1, 1, 1, true, ""},
        {3, true, 1, 3, 3, true, "trying to split a unique item"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE("split " + std::to_string(c.count) + " of " + std::to_string(c.held) +
                     (c.unique ? " unique" : ""));
        // Reports left by an earlier row would satisfy this row's search or break its check for
        // silence.
        reports().clear();
        Collectable& stack = make<Collectable>();
        stack.setQuantity(c.held);
        stack.setUnique(c.unique);
        stack.setWeight(2.5f);
        stack.setEntPath(WideString("entities/items/thing.ent"));
        // The handle is taken before the split, which may destroy the stack.
        const EntityHandle self = stack.handle();
        EntityHandle part = stack.splitStack(c.count);
        if (c.part < 0) {
            EXPECT_TRUE(part.isNull());
        } else {
            // The part is read through its handle below, so a bad handle has to end the test here.
            ASSERT_TRUE(part.isValid());
            EXPECT_EQ(part == self, c.self);
            EXPECT_EQ(part.get()->getQuantity(), c.part);
            EXPECT_EQ(part.get()->entPath().toUtf8(), "entities/items/thing.ent");
            // The weight of one item goes along to the part, so 3 items at 2.5 weigh 7.5.
            EXPECT_FLOAT_EQ(part.get()->getTotalWeight(), 2.5f * static_cast<float>(c.part));
        }
        if (c.left < 0)
            EXPECT_TRUE(stack.isDestroyed());
        else
            EXPECT_EQ(stack.getQuantity(), c.left);
        // An empty text means that no report at all may be made, not just that a certain one is
        // absent. The message reads the first report only when the check fails, and then there is
        // one.
        if (*c.noted != 0)
            EXPECT_TRUE(reported(c.noted));
        else
            EXPECT_TRUE(reports().empty()) << reports().front();
    }
}

TEST_F(CollectableTest, MergingMovesItemsAndEmptiesTheSource)
{
    Collectable& into = make<Collectable>();
    into.setQuantity(2);
    Collectable& from = make<Collectable>();
    from.setQuantity(3);
    // Moves one item: 2 + 1 here, 3 - 1 left in the source.
    EXPECT_TRUE(into.mergeStack(from.handle(), 1));
    EXPECT_EQ(into.getQuantity(), 3);
    EXPECT_EQ(from.getQuantity(), 2);
    // More than the source holds moves what it holds, and the emptied source goes.
    EXPECT_TRUE(into.mergeStack(from.handle(), 9));
    EXPECT_TRUE(reported("trying to merge more items than exist"));
    // The 9 asked for are cut to the 2 the source still holds, so the result is 3 + 2 and not 3 +
    // 9. The call still answers true, with only the report to tell of the difference.
    EXPECT_EQ(into.getQuantity(), 5);
    EXPECT_TRUE(from.isDestroyed());

    // Merging a stack into itself must stop before anything moves, or the count of 5 could be
    // raised or the stack emptied.
    EXPECT_FALSE(into.mergeStack(into.handle(), 1));
    EXPECT_TRUE(reported("trying to merge with self - this is bad"));
    EXPECT_EQ(into.getQuantity(), 5);

    // This item differs from the target in its template path, which is enough for a refusal. Its
    // single item has to stay where it is.
    Collectable& other = make<Collectable>();
    other.setEntPath(WideString("entities/items/other.ent"));
    EXPECT_FALSE(into.mergeStack(other.handle(), 1));
    EXPECT_EQ(other.getQuantity(), 1);
}

TEST_F(CollectableTest, OnlyItemsOfOneKindInTheSameStateStack)
{
    struct Case {
        const char* change;
        // The first argument is the stack that is asked and the second the one offered to it; the
        // order matters because the rule is not the same both ways. The lambdas may capture
        // nothing, or they would not convert to this plain function pointer.
        void (*apply)(Collectable& mine, Collectable& theirs);
        bool stacks;
    };
    // A broken item on either side prevents stacking, but uniqueness counts only on the stack that
    // is asked: a unique item offered to an ordinary one is accepted.
    const Case cases[] = {
        {"nothing", [](Collectable&, Collectable&) {}, true},
        {"other display name", [](Collectable&, Collectable& t) { setSheetText(t, "Display Name", "x"); }, false},
        {"other tag", [](Collectable&, Collectable& t) { t.setTagName(WideString("mine")); }, false},
        {"other template", [](Collectable&, Collectable& t) { t.setEntPath(WideString("b.ent")); }, false},
        {"this one broken", [](Collectable& m, Collectable&) { m.markBroken(); }, false},
        {"that one broken", [](Collectable&, Collectable& t) { t.markBroken(); }, false},
        {"this one unique", [](Collectable& m, Collectable&) { m.setUnique(true); }, false},
        {"that one unique", [](Collectable&, Collectable& t) { t.setUnique(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Collectable& mine = make<Collectable>();
        Collectable& theirs = make<Collectable>();
        // Both start from the same template path, so a row's own change is what decides its
        // result.
        mine.setEntPath(WideString("a.ent"));
        theirs.setEntPath(WideString("a.ent"));
        c.apply(mine, theirs);
        EXPECT_EQ(mine.canMergeWith(theirs.handle()), c.stacks);
    }
    // Loaded rounds are part of what a weapon is: a loaded gun and an empty one do not stack.
    Weapon& loaded = pistol();
    Weapon& empty = pistol();
    ItemUser& unit = user();
    give(unit, rounds(3));
    std::vector<EntityHandle> carried;
    unit.listItems(carried);
    // An empty answer stands for a successful load here. The test ends if it fails, since two
    // empty guns would say nothing about loaded rounds.
    ASSERT_TRUE(loaded.loadAmmo(unit.handle(), carried.front()).isEmpty());
    EXPECT_FALSE(loaded.canMergeWith(empty.handle()));
    EXPECT_FALSE(make<Collectable>().canMergeWith(unit.handle())) << "a unit is no item";
}

TEST_F(CollectableTest, OnlyTheItemsNotHeldBackWeigh)
{
    Collectable& stack = make<Collectable>();
    stack.setWeight(1.5f);
    stack.setQuantity(5);
    stack.setNLCount(2);
    // Of the 5 items 2 are held back, so 3 * 1.5 = 4.5 is left. Holding back 7 of 5 stops at 0 and
    // does not give -3.0.
    EXPECT_FLOAT_EQ(stack.getTotalWeight(), 4.5f);
    stack.setNLCount(7);
    EXPECT_FLOAT_EQ(stack.getTotalWeight(), 0.0f);
}

TEST_F(CollectableTest, RequirementsCountNegativeStatisticsAsNone)
{
    Collectable& item = make<Collectable>();
    item.requirements().stats.values[Stats::Strength] = 5;
    item.requirements().stats.values[Stats::Agility] = -3; // asks for nothing
    Attributes given;
    given.stats.values[Stats::Strength] = 5;
    // Having exactly the required 5 is enough; 4 below is one short.
    EXPECT_TRUE(item.meetsRequirements(given));
    given.stats.values[Stats::Strength] = 4;
    EXPECT_FALSE(item.meetsRequirements(given));
    given.stats.values[Stats::Strength] = 9;
    // A plain comparison of -2 with a requirement of 0 would fail. The negative luck counts as 0,
    // so an item that asks for no luck can still be used.
    given.stats.values[Stats::Luck] = -2;
    EXPECT_TRUE(item.meetsRequirements(given));
}

TEST_F(CollectableTest, TheWornEffectGoesOnOnceInItsPlaceAndComesOffAgain)
{
    ItemUser& unit = user();
    // The checks work on the difference from this starting value, so modifiers the unit already
    // has do not matter.
    const int32_t before = unit.attributes_.modifiers.skills.value(Skills::Repair);
    const auto repairBonus = [&unit, before] {
        return unit.attributes_.modifiers.skills.value(Skills::Repair) - before;
    };

    Armour& armour = make<Armour>();
    armour.effect().skills.values[Skills::Repair] = 10;
    // Setting the holder with the armour slot is enough to put the effect on; no separate onEquip
    // call is needed.
    armour.setHolder(unit.handle(), Collectable::ArmourSlot);
    EXPECT_EQ(repairBonus(), 10);
    // Both ways of equipping are repeated, since either could add a second 10. The applied mark is
    // what the item carries between the calls.
    armour.setHolder(unit.handle(), Collectable::ArmourSlot);
    armour.onEquip(unit.handle(), Collectable::ArmourSlot);
    EXPECT_EQ(repairBonus(), 10) << "equipping again puts nothing more on";
    EXPECT_TRUE(armour.beenApplied());
    // The unit that takes the item off names the slot; letting go of the holder alone changes nothing.
    armour.setHolder(EntityHandle(), -1);
    EXPECT_EQ(repairBonus(), 10);
    // The effect comes off here although the holder was already cleared, because the call names
    // both the unit and the slot.
    armour.onUnequip(unit.handle(), Collectable::ArmourSlot);
    EXPECT_EQ(repairBonus(), 0);
    EXPECT_FALSE(armour.beenApplied());

    // Armour in a hand and a weapon in a hand only mark themselves applied.
    Armour& carried = make<Armour>();
    carried.effect().skills.values[Skills::Repair] = 10;
    carried.setHolder(unit.handle(), 0);
    EXPECT_EQ(repairBonus(), 0);
    // Being marked applied therefore does not prove that the unit's modifiers changed: here the
    // mark is set and the bonus is still 0.
    EXPECT_TRUE(carried.beenApplied());
    Weapon& gun = pistol();
    gun.effect().skills.values[Skills::Repair] = 10;
    gun.setHolder(unit.handle(), 1);
    EXPECT_EQ(repairBonus(), 0);
    EXPECT_TRUE(gun.beenApplied());

    // A refused item puts nothing on and stays unapplied.
    unit.refusal = 0x001;
    Armour& refused = make<Armour>();
    refused.effect().skills.values[Skills::Repair] = 10;
    // The slot and the +10 are those of the first armour, so the unit's refusal makes the
    // difference.
    refused.setHolder(unit.handle(), Collectable::ArmourSlot);
    EXPECT_EQ(repairBonus(), 0);
    EXPECT_FALSE(refused.beenApplied());
}

TEST_F(CollectableTest, RepairMendsABrokenItemAndPaysExperienceOnce)
{
    ItemUser& unit = user();
    unit.attributes_.final.skills.values[Skills::Repair] = 500; // a roll always within the chance
    Collectable& item = make<Collectable>();

    // An item that is not broken is turned down with a key saying so, and the result still names
    // the item.
    UseResult result = item.applySkill(WideString("repair"), unit.handle(), EntityHandle());
    EXPECT_EQ(result.flags, 1);
    EXPECT_EQ(result.key.toUtf8(), "repairDoesntNeed");
    EXPECT_EQ(result.thing, item.handle());
    EXPECT_EQ(result.amount, -1);

    // A skill the item does not answer to gives a different refusal: DoesNothing, with no key to
    // show.
    result = item.applySkill(WideString("steal"), unit.handle(), EntityHandle());
    EXPECT_EQ(result.flags, Reason::DoesNothing);
    EXPECT_TRUE(result.key.isEmpty());

    // Both entries start at -1, so a round that stored nothing could not pass for the expected 0.
    int32_t paid[2] = {-1, -1};
    for (int32_t& experience : paid) {
        // Broken anew each round, so both repairs really succeed and only the payment can differ.
        // Breaking the item again does not make it pay a second time.
        item.markBroken();
        result = item.applySkill(WideString("repair"), unit.handle(), EntityHandle());
        EXPECT_EQ(result.flags, 0);
        EXPECT_EQ(result.key.toUtf8(), "repair");
        EXPECT_FALSE(item.isBroken());
        experience = result.experience;
    }
    EXPECT_EQ(paid[0], Collectable::RepairExperience);
    EXPECT_EQ(paid[1], 0);

    // The opposite extreme: at -200 no roll can succeed, and the failed repair leaves the item
    // broken.
    unit.attributes_.final.skills.values[Skills::Repair] = -200;
    item.markBroken();
    result = item.applySkill(WideString("repair"), unit.handle(), EntityHandle());
    EXPECT_EQ(result.key.toUtf8(), "repairFail");
    EXPECT_TRUE(item.isBroken());

    WideString skill("repair");
    EXPECT_TRUE(item.getApplicableSkill(skill));
    skill = WideString("firstAid");
    EXPECT_FALSE(item.getApplicableSkill(skill));
}

TEST_F(CollectableTest, TheStoryItemsAreFoundByTheirNames)
{
    Collectable& named = make<Collectable>();
    // The test never calls setTagName: the display name alone has to yield the tag, both on the
    // live item and on one read back from its block.
    setSheetText(named, "Display Name", "mis23_Locket");
    EXPECT_EQ(named.tagName().toUtf8(), "mis23_Locket");
    Collectable* read = readBlock<Collectable>(block(named));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->tagName().toUtf8(), "mis23_Locket");
}

// ---- Records

TEST_F(CollectableTest, EachItemClassStoresAndReadsItsRecordAndBlock)
{
    Collectable& item = make<Collectable>();
    item.setQuantity(7);
    item.setNLCount(2);
    item.setWeight(0.5f);
    item.setValueBase(30);
    item.setUnique(true);
    item.setLootable(false);
    item.requirements().stats.values[Stats::Strength] = 4;
    item.effect().skills.values[Skills::Repair] = 6;
    // Both ways of storing must bring back the same values, so one set of checks serves the two.
    for (bool viaBlock : {false, true}) {
        SCOPED_TRACE(viaBlock ? "block" : "record");
        Collectable* read = viaBlock ? readBlock<Collectable>(block(item)) : readRecord<Collectable>(record(item));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getQuantity(), 7);
        EXPECT_EQ(read->getNLCount(), 2);
        EXPECT_FLOAT_EQ(read->weight(), 0.5f);
        EXPECT_EQ(read->getValueBase(), 30);
        EXPECT_TRUE(read->isUnique());
        EXPECT_FALSE(read->isLootable());
        EXPECT_EQ(read->requirements().stats.value(Stats::Strength), 4);
        EXPECT_EQ(read->effect().skills.value(Skills::Repair), 6);
        // This bit is expected on the read item although the test does not set it on the source.
        EXPECT_EQ(read->flags & 0x0001, 0x0001);
    }

    Ammo& ammo = rounds(20, ".45");
    // The variant is kept apart from the type and must come back as a text of its own.
    ammo.setAmmoVariant(WideString("Armour Piercing"));
    Ammo* readAmmo = readRecord<Ammo>(record(ammo));
    ASSERT_NE(readAmmo, nullptr);
    EXPECT_EQ(readAmmo->getQuantity(), 20);
    EXPECT_EQ(readAmmo->getAmmoType().toUtf8(), ".45");
    EXPECT_EQ(readAmmo->getAmmoVariant().toUtf8(), "Armour Piercing");

    Armour& armour = make<Armour>();
    armour.setValueBase(400);
    Armour* readArmour = readRecord<Armour>(record(armour));
    ASSERT_NE(readArmour, nullptr);
    EXPECT_EQ(readArmour->getValueBase(), 400);
}

TEST_F(CollectableTest, RecordsOfAnotherVersionAreRefused)
{
    Collectable& item = make<Collectable>();
    item.setQuantity(4);
    Ammo& ammo = rounds(3);
    Armour& armour = make<Armour>();
    Weapon& gun = pistol();
    // The casts give the list a single element type; four different pointer types would not form
    // one.
    for (Entity* entity : {static_cast<Entity*>(&item), static_cast<Entity*>(&ammo), static_cast<Entity*>(&armour),
                           static_cast<Entity*>(&gun)}) {
        SCOPED_TRACE(entity->className().toUtf8());
        halcyx::String bytes = record(*entity);
        // Makes sure there is a first byte to overwrite.
        ASSERT_GE(bytes.length(), 4u);
        reports().clear();
        // Only this byte changes, so the rest of the record is still readable and the refusal can
        // come from the version alone.
        bytes.writableChars()[0] = 2; // the class's own version comes first
        auto file = halcyx::makeRef<halcyx::StringFile>(bytes);
        halcyx::BIStream in(file.get(), true);
        in.seek(0);
        // Creates an empty entity of the same class as the one written, so each class's own reader
        // is tried.
        Entity* read = entity->getClassType().create(true);
        EXPECT_FALSE(read->readStreamRecord(in));
        EXPECT_TRUE(reported("incorrect version"));
        // A new item holds 1. The first two records were written with 4 and 3, so a reader that
        // went on past the version would show there.
        EXPECT_EQ(read->getQuantity(), 1) << "nothing of the record is taken";
    }
}

} // namespace
} // namespace kyv::test
