// The weapon: its counted modes and their choice, aimed shots, loading and
// unloading rounds, damage, ranges, costs and damage kinds, its orders, and
// its record with the rounds it holds.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/PerkTable.h"
#include "game/net/GameCommand.h"
#include "tests/game/entity/collectable/ItemFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Builds weapons with chosen modes and loads them by way of a unit's pack, since loadAmmo takes
// rounds only from what the unit carries. Results are mostly read back as the magazine's count
// beside the text of the pack, so rounds lost or doubled on the way show up.
class WeaponTest : public ItemTest {
protected:
    // A weapon whose modes 0, 1 and 3 are enabled.
    Weapon& gappedModes()
    {
        Weapon& gun = pistol();
        // Mode 2 stays disabled, and that gap ends the count at 2 although mode 3 is enabled. Each
        // added mode uses as many rounds as its index, which tells the modes apart.
        for (int32_t index : {1, 3}) {
            gun.modeAt(index).enabled = 1;
            gun.modeAt(index).ammoUsage = index;
        }
        return gun;
    }
    // The stacks in the unit's pack: "9mm 13, .45 5".
    static std::string pack(Entity& unit)
    {
        // Stacks are named by ammo type alone, so two variants of one caliber both read as 9mm and
        // differ only by being separate entries.
        std::vector<EntityHandle> carried;
        unit.listItems(carried);
        std::string text;
        for (EntityHandle item : carried)
            text += (text.empty() ? "" : ", ") + item.get()->getAmmoType().toUtf8() + " " +
                std::to_string(item.get()->getQuantity());
        return text;
    }
    // Puts rounds into the unit's pack and loads them; the reply.
    static UseResult loadFromPack(Weapon& gun, ItemUser& unit, Ammo& ammo)
    {
        // The handle from give() is passed on, not the one of ammo, because it names what the pack
        // holds after the rounds went in.
        const EntityHandle held = give(unit, ammo);
        return gun.loadAmmo(unit.handle(), held);
    }
};

TEST_F(WeaponTest, OnlyTheLeadingEnabledModesCountAndCyclingWrapsRoundThem)
{
    Weapon& gun = gappedModes();
    EXPECT_EQ(gun.getModeCount(), 2);
    gun.cycleMode(false);
    EXPECT_EQ(gun.modeIndex(), 1);
    gun.cycleMode(false);
    EXPECT_EQ(gun.modeIndex(), 0) << "mode 3 is never reached";
    gun.cycleMode(true);
    EXPECT_EQ(gun.modeIndex(), 1);

    // Closing the gap makes modes 0, 1 and 2 count, so a step back from 0 wraps to 2 and a step
    // forward from 2 wraps to 0.
    gun.modeAt(3).enabled = 0;
    gun.modeAt(2).enabled = 1;
    gun.setModeIndex(0);
    gun.cycleMode(true);
    EXPECT_EQ(gun.modeIndex(), 2) << "backwards from 0 of three modes";
    gun.cycleMode(false);
    EXPECT_EQ(gun.modeIndex(), 0);

    const struct {
        int32_t asked;
        int32_t taken;
    } clamps[] = {{7, 2}, {-1, 0}, {1, 1}};
    // An index outside the three modes is pulled to the nearest end: 7 becomes 2 and -1 becomes 0.
    for (const auto& c : clamps) {
        gun.setModeIndex(c.asked);
        EXPECT_EQ(gun.modeIndex(), c.taken) << "setMode " << c.asked;
    }

    // With no enabled mode, cycling and setting must leave the index at 0, with no wrap around a
    // count of zero.
    Weapon& none = make<Weapon>();
    none.cycleMode(false);
    none.setModeIndex(4);
    EXPECT_EQ(none.modeIndex(), 0);
    EXPECT_EQ(none.getModeCount(), 0);
}

TEST_F(WeaponTest, AStoredModeOutsideTheCountedModesBecomesTheFirst)
{
    Weapon& gun = gappedModes();
    // The value 5 marks mode 0, since mode 1 uses 1 round, so the answer below shows which mode
    // replied.
    gun.modeAt(0).ammoUsage = 5;
    // The records with mode 0 and mode 1 differ only in the stored index: that is where it lies.
    const halcyx::String first = record(gun);
    gun.setModeIndex(1);
    const halcyx::String second = record(gun);
    // The byte by byte comparison only makes sense if both records have the same layout, and equal
    // lengths are the check for that.
    ASSERT_EQ(first.length(), second.length());
    size_t at = 0;
    // The index is stored low byte first, so 0 and 1 already differ in its first byte, and the
    // loop stops exactly where the index begins.
    while (at < first.length() && first.c_str()[at] == second.c_str()[at])
        ++at;
    // All four bytes of the index must lie inside the record before they are overwritten.
    ASSERT_LE(at + 4, static_cast<size_t>(first.length()));
    // 3 is an enabled mode behind the gap, 6 lies further out, and the other two are negative; all
    // must be treated alike.
    for (int32_t stored : {3, 6, -1, -40}) {
        SCOPED_TRACE(stored);
        halcyx::String odd = first;
        char* bytes = odd.writableChars();
        // Going through an unsigned value keeps the shifts well defined for negative numbers: -40
        // is written as D8 FF FF FF.
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((static_cast<uint32_t>(stored) >> (8 * i)) & 0xFFu);
        Weapon* read = readRecord<Weapon>(odd);
        ASSERT_NE(read, nullptr);
        // Reading keeps the stored index as it is. Only asking for the mode reports it and sets it
        // to 0, which is why the reports are cleared between the two.
        EXPECT_EQ(read->modeIndex(), stored);
        reports().clear();
        EXPECT_EQ(read->getWeaponMode()->ammoUsage, 5) << "the first mode answers";
        EXPECT_EQ(read->modeIndex(), 0);
        EXPECT_TRUE(reported(("Invalid mode(" + std::to_string(stored) + ") requested from weapon").c_str()));
    }

    // With no mode enabled, mode 0 is past the count too.
    Weapon& none = make<Weapon>();
    ASSERT_EQ(none.getModeCount(), 0);
    reports().clear();
    none.getWeaponMode();
    EXPECT_TRUE(reported("Invalid mode(0) requested from weapon"));
}

TEST_F(WeaponTest, TheStrongestAndTheMostSparingModeAreChosenForTheBrain)
{
    Weapon& gun = pistol();
    WeaponMode& burst = gun.modeAt(1);
    // Copying mode 0 brings its enabled flag along, so all three modes count and differ only in
    // the fields set afterwards.
    burst = gun.modeAt(0);
    burst.ammoUsage = 10;
    WeaponMode& cone = gun.modeAt(2);
    cone = gun.modeAt(0);
    cone.spread = WideString("Cone");
    cone.damageMultiplier = 0.5f;
    // The burst wins through its 10 rounds alone, as its other fields equal those of mode 0; the
    // cone does half the damage.
    EXPECT_TRUE(gun.selectStrongestMode());
    EXPECT_EQ(gun.modeIndex(), 1);
    // The cone uses as many rounds as mode 0 here, and mode 0 is the one taken.
    EXPECT_TRUE(gun.selectEconomicalMode());
    EXPECT_EQ(gun.modeIndex(), 0);
    cone.ammoUsage = 0;
    // The reply does not say whether a mode was chosen: the cone is selected and the index moves
    // to 2, yet the result is false because of its spread.
    EXPECT_FALSE(gun.selectEconomicalMode()) << "the fewest rounds, but spread wide";
    EXPECT_EQ(gun.modeIndex(), 2);
    EXPECT_FALSE(make<Weapon>().selectEconomicalMode());
}

TEST_F(WeaponTest, AimedShotsNeedAModeThatAllowsThemAndNoFastShooter)
{
    ItemUser& unit = user();
    Weapon& gun = pistol();
    // Mode 0 does not allow called shots yet, so switching aiming on is refused, while switching
    // it off succeeds.
    EXPECT_FALSE(gun.setAiming(true));
    EXPECT_FALSE(gun.isAimedShot(unit.handle()));
    EXPECT_TRUE(gun.setAiming(false));
    gun.modeAt(0).canCallShot = 1;
    EXPECT_TRUE(gun.setAiming(true));
    EXPECT_TRUE(gun.isAimedShot(unit.handle()));
    const int32_t aimed = gun.getAttackCost(unit.handle());
    gun.setAiming(false);
    EXPECT_EQ(gun.getAttackCost(unit.handle()), aimed - 1) << "the aimed shot's own point";
    gun.setAiming(true);
    // Aiming stays switched on, but the shooter's trait overrides it: the shot no longer counts as
    // aimed, and the cost is the same with aiming on or off.
    unit.attributes_.final.otraits.flags[OTraits::FastShot] = 1;
    EXPECT_FALSE(gun.isAimedShot(unit.handle()));
    const int32_t fast = gun.getAttackCost(unit.handle());
    gun.setAiming(false);
    EXPECT_EQ(gun.getAttackCost(unit.handle()), fast) << "no aimed point for a fast shooter";
}

TEST_F(WeaponTest, OrdersCycleTheModeAndSwitchAiming)
{
    Weapon& gun = gappedModes();
    // Without this the aiming order at the end would be refused, as setAiming needs a mode that
    // allows called shots.
    gun.modeAt(0).canCallShot = 1;
    GameCommand cycle;
    cycle.code = GameCommand::CycleMode;
    gun.doCommand(cycle);
    EXPECT_EQ(gun.modeIndex(), 1);
    cycle.parameter = GameCommand::kFlag0;
    gun.doCommand(cycle);
    EXPECT_EQ(gun.modeIndex(), 0);
    GameCommand aim;
    aim.code = GameCommand::WeaponMode;
    // For the WeaponMode order, a 1 in the first half of the word switches aiming on.
    aim.parameter = GameCommand::parameterWord(1, 0);
    gun.doCommand(aim);
    EXPECT_TRUE(gun.isAimedShot(user().handle()));
}

TEST_F(WeaponTest, ReloadingFillsTheMagazineFromThePack)
{
    ItemUser& unit = user();
    Weapon& gun = pistol();
    // All 5 rounds fit into the magazine of 12, so the stack leaves the pack entirely.
    ASSERT_TRUE(loadFromPack(gun, unit, rounds(5)).isEmpty());
    EXPECT_EQ(gun.getLoadedAmmoCount(), 5);
    EXPECT_EQ(pack(unit), "");
    EXPECT_EQ(unit.sounds, std::vector<int32_t>{2}) << "not in the first hand";

    // 12 rounds from a stack of 20 of the same kind: 7 taken, 13 left, nothing unloaded.
    EXPECT_TRUE(loadFromPack(gun, unit, rounds(20)).isEmpty());
    EXPECT_EQ(gun.getLoadedAmmoCount(), 12);
    EXPECT_EQ(pack(unit), "9mm 13");

    std::vector<EntityHandle> carried;
    unit.listItems(carried);
    // A full magazine refuses even matching rounds, and the 13 in the pack must stay untouched.
    const UseResult full = gun.loadAmmo(unit.handle(), carried.front());
    EXPECT_EQ(full.flags, 1);
    EXPECT_EQ(full.key.toUtf8(), "weaponFull");
    EXPECT_EQ(pack(unit), "9mm 13");

    const UseResult wrong = gun.loadAmmo(unit.handle(), give(unit, rounds(4, ".45", "entities/ammo/45.ent")));
    EXPECT_EQ(wrong.key.toUtf8(), "wrongAmmo");
    // The weapon is passed as its own ammunition, which must be refused with a reason of its own
    // and leave the magazine at 12.
    EXPECT_EQ(gun.loadAmmo(unit.handle(), gun.handle()).flags, Reason::CannotDoThat);
    EXPECT_EQ(gun.getLoadedAmmoCount(), 12);
}

TEST_F(WeaponTest, RoundsOfAnotherKindAreUnloadedBeforeTheNewOnesGoIn)
{
    ItemUser& unit = user();
    Weapon& gun = pistol();
    ASSERT_TRUE(loadFromPack(gun, unit, rounds(5)).isEmpty());
    // The caliber matches, so the weapon accepts these rounds, but the file and the variant
    // differ, so they cannot join the 5 already loaded.
    Ammo& piercing = rounds(20, "9mm", "entities/ammo/9mm_ap.ent");
    piercing.setAmmoVariant(WideString("Armour Piercing"));
    ASSERT_TRUE(loadFromPack(gun, unit, piercing).isEmpty());
    EXPECT_EQ(gun.getLoadedAmmoCount(), 12);
    EXPECT_EQ(gun.getAmmoVariant().toUtf8(), "Armour Piercing");
    // The 5 old rounds come back as a stack of their own, and 20 less the 12 loaded leaves 8 of
    // the new ones.
    EXPECT_EQ(pack(unit), "9mm 5, 9mm 8");
}

TEST_F(WeaponTest, ABurstFiresWhatIsLeftAndAnEmptyMagazineStays)
{
    ItemUser& unit = user();
    Weapon& gun = pistol();
    gun.modeAt(0).ammoUsage = 10;
    EXPECT_FALSE(gun.hasAmmoToFire());
    EXPECT_FALSE(gun.consumeAmmo());
    // Three rounds are fewer than the 10 the mode asks for, yet the shot is allowed and uses up
    // all three.
    ASSERT_TRUE(loadFromPack(gun, unit, rounds(3)).isEmpty());
    EXPECT_TRUE(gun.hasAmmoToFire());
    EXPECT_TRUE(gun.consumeAmmo());
    EXPECT_EQ(gun.getLoadedAmmoCount(), 0);
    EXPECT_TRUE(gun.loadedAmmo().isValid()) << "the emptied rounds stay loaded";
    EXPECT_FALSE(gun.canFire());
    gun.modeAt(0).ammoUsage = 0;
    EXPECT_TRUE(gun.consumeAmmo()) << "a mode using no rounds always fires";
    // Using no rounds is not enough to fire: with its only mode disabled the weapon has nothing to
    // fire with.
    gun.modeAt(0).enabled = 0;
    EXPECT_FALSE(gun.hasAmmoToFire());
}

TEST_F(WeaponTest, UnloadingHandsTheRoundsOverAndForgetsThem)
{
    ItemUser& unit = user();
    Weapon& gun = pistol();
    ASSERT_TRUE(loadFromPack(gun, unit, rounds(5)).isEmpty());
    gun.unload(unit.handle(), true);
    EXPECT_EQ(pack(unit), "9mm 5");
    EXPECT_TRUE(gun.loadedAmmo().isNull());
    EXPECT_EQ(gun.getLoadedAmmoCount(), 0);
    // The rounds now in the pack do not go with the weapon.
    gun.destroy();
    EXPECT_EQ(pack(unit), "9mm 5");

    // An empty magazine is thrown away.
    Weapon& other = pistol();
    // One shot at 12 rounds a time empties the magazine of 2 while the emptied stack stays loaded.
    other.modeAt(0).ammoUsage = 12;
    ASSERT_TRUE(loadFromPack(other, unit, rounds(2, "9mm", "entities/ammo/other.ent")).isEmpty());
    other.consumeAmmo();
    // The handle is taken before unloading, because the weapon forgets its rounds there and could
    // not name them afterwards.
    EntityHandle emptied = other.loadedAmmo();
    EXPECT_TRUE(other.unload(unit.handle(), true).isNull());
    // Either state will do: the stack marked as destroyed or its handle no longer valid.
    EXPECT_TRUE(emptied.get()->isDestroyed() || !emptied.isValid());
}

TEST_F(WeaponTest, ReloadingLoadsOnlyTheRoundsTakenFromThePack)
{
    ItemUser& unit = user();
    Weapon& gun = pistol();
    // Rounds lying in the world, not in the unit's pack, cannot be taken by it.
    Ammo& loose = rounds(20);
    // loadAmmo is called directly, since loadFromPack would first put the rounds into the pack.
    // The refusal must change neither count and play no sound.
    const UseResult result = gun.loadAmmo(unit.handle(), loose.handle());
    EXPECT_NE(result.flags, 0);
    EXPECT_EQ(gun.getLoadedAmmoCount(), 0);
    EXPECT_EQ(loose.getQuantity(), 20);
    EXPECT_TRUE(unit.sounds.empty());
}

TEST_F(WeaponTest, EquippingLoadsFromThePackAndUnequippingGivesTheRoundsBack)
{
    ItemUser& unit = user();
    Weapon& gun = pistol();
    give(unit, rounds(30));
    EntityHandle displaced;
    // Equipping fills the empty magazine by itself: 12 of the 30 rounds go in and 18 stay.
    ASSERT_TRUE(unit.equipItem(gun.handle(), displaced, 0, false).isEmpty());
    EXPECT_EQ(gun.getLoadedAmmoCount(), 12);
    EXPECT_EQ(pack(unit), "9mm 18");
    EXPECT_EQ(unit.sounds, std::vector<int32_t>{1}) << "the weapon in the first hand";
    EXPECT_FLOAT_EQ(gun.getTotalWeight(), 0.0f);
    EntityHandle removed;
    // Taking the weapon out of the slot unloads it, and the 12 rounds rejoin the 18 as one stack
    // of 30.
    ASSERT_TRUE(unit.unequipSlot(0, removed).isEmpty());
    EXPECT_EQ(gun.getLoadedAmmoCount(), 0);
    EXPECT_EQ(pack(unit), "9mm 30");
}

TEST_F(WeaponTest, DamageFollowsTheModeTheSkillAndThePerks)
{
    ItemUser& unit = user();
    Weapon& rifle = pistol();
    unit.attributes_.final.perks.ranks[PerkIndex::BonusRangedDamage] = 2;
    // The figures fit a base of 10 to 20, whose average is 15: two ranks of the perk raise both
    // ends by 30 percent, to 13 and 26. The average is asked without a unit and so leaves the perk
    // out.
    EXPECT_EQ(rifle.getMinDamage(unit.handle()), 13);
    EXPECT_EQ(rifle.getMaxDamage(unit.handle()), 26);
    EXPECT_EQ(rifle.getAverageDamage(), 15);

    rifle.modeAt(0).weaponSkill = WideString("meleeWeapons");
    unit.attributes_.final.derived.values[Derived::MeleeDamage] = 4;
    // With a melee skill the ranged perk no longer counts, and the unit's melee damage of 4 is
    // added instead: 10 + 4 and 20 + 4.
    EXPECT_EQ(rifle.getMinDamage(unit.handle()), 14);
    EXPECT_EQ(rifle.getMaxDamage(unit.handle()), 24);

    rifle.modeAt(0).damageMultiplier = 1.5f;
    // The multiplier applies to the weapon's damage before the melee bonus: 10 * 1.5 + 4 is 19,
    // whereas multiplying the sum would give 21.
    EXPECT_EQ(rifle.getMinDamage(unit.handle()), 19);
}

TEST_F(WeaponTest, RangesCostsAndDamageKinds)
{
    ItemUser& unit = user();
    Weapon& knife = make<Weapon>();
    WeaponMode& thrown = knife.modeAt(0);
    thrown.enabled = 1;
    thrown.rangeClass = WideString("Thrown");
    thrown.maximumRange = 30.0f;
    thrown.actionCost = WideString("Ranged Single");
    unit.attributes_.final.stats.values[Stats::Strength] = 6;
    // A Thrown mode is held back by the thrower's strength: 22 of the 30 at strength 6.
    EXPECT_FLOAT_EQ(knife.getRange(unit.handle()), 22.0f);
    EXPECT_FLOAT_EQ(knife.getMinimumRange(), 0.0f);
    thrown.rangeClass = WideString("OnlyLong");
    EXPECT_FLOAT_EQ(knife.getRange(unit.handle()), 30.0f);
    // OnlyLong ignores strength, reaches the full 30 and adds a nearest distance of 15, half the
    // range.
    EXPECT_FLOAT_EQ(knife.getMinimumRange(), 15.0f);

    EXPECT_EQ(knife.getAttackCost(unit.handle()), 4);
    thrown.ammoUsage = 5;
    unit.attributes_.final.perks.ranks[PerkIndex::SteadyArm] = 1;
    EXPECT_EQ(knife.getAttackCost(unit.handle()), 3);
    // With its only mode disabled the weapon has no attack to price, so another cost is given.
    thrown.enabled = 0;
    EXPECT_EQ(knife.getAttackCost(unit.handle()), 2) << "the reload cost";

    // Without a caliber the weapon's own kinds; with one, the rounds' (nothing without rounds).
    Weapon& gun = pistol();
    EXPECT_EQ(knife.getBaseDamageType().toUtf8(), "normal");
    EXPECT_EQ(gun.getBaseDamageType().toUtf8(), "");
    EXPECT_EQ(gun.getAmmoVariant().toUtf8(), "None");
    gun.modeAt(0).impactSound = WideString("bullet");
    EXPECT_EQ(gun.getImpactSound().toUtf8(), "bullet");
    // The rounds' special damage counts only when the weapon's own is "None".
    Ammo& poisoned = rounds(6);
    poisoned.setSpecialDamageType(WideString("poison"));
    ASSERT_TRUE(loadFromPack(gun, unit, poisoned).isEmpty());
    // The loaded rounds now supply the base kind, which was empty before they went in.
    EXPECT_EQ(gun.getBaseDamageType().toUtf8(), "normal");
    EXPECT_EQ(gun.getSpecialDamageType().toUtf8(), "normal");
    gun.setDefaultSpecialDamageType(WideString("None"));
    EXPECT_EQ(gun.getSpecialDamageType().toUtf8(), "poison");
}

TEST_F(WeaponTest, TheRecordCarriesTheModesAndTheLoadedRounds)
{
    ItemUser& unit = user();
    Weapon& gun = gappedModes();
    gun.modeAt(0).displayName = WideString("Single");
    gun.modeAt(1).spread = WideString("Burst");
    gun.setModeIndex(1);
    ASSERT_TRUE(loadFromPack(gun, unit, rounds(9)).isEmpty());
    // Both ways of storing a weapon, the binary record and the property block, must bring back the
    // same state.
    for (bool viaBlock : {false, true}) {
        SCOPED_TRACE(viaBlock ? "block" : "record");
        Weapon* read = viaBlock ? readBlock<Weapon>(block(gun)) : readRecord<Weapon>(record(gun));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getModeCount(), 2);
        EXPECT_EQ(read->modeIndex(), 1);
        EXPECT_EQ(read->getWeaponMode()->spread.toUtf8(), "Burst");
        EXPECT_EQ(read->modeAt(0).displayName.toUtf8(), "Single");
        // Mode 3 is not counted because of the gap, but its settings must survive the trip all the
        // same.
        EXPECT_EQ(read->modeAt(3).enabled, 1);
        EXPECT_EQ(read->getLoadedAmmoCount(), 9);
        EXPECT_NE(read->loadedAmmo(), gun.loadedAmmo()) << "its own rounds";
        EXPECT_EQ(read->getMagazineCapacity(), 12);
        std::vector<EntityHandle> owned;
        read->collectOwnedEntities(owned);
        // The loaded rounds are the one entity the weapon owns.
        EXPECT_EQ(owned.size(), 1u);
    }
}

} // namespace
} // namespace kyv::test
