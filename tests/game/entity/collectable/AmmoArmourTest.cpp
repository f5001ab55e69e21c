// Ammunition's defaults and impact sound, and the sprite armour gives its wearer.
#include <string>
#include <vector>

#include "game/core/CharacterSprite.h"
#include "tests/game/entity/collectable/ItemFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

using AmmoArmourTest = ItemTest;

// Follows item settings to where they take effect: the impact sound of rounds through the gun that
// holds them, and the armour type through to the sprite of its wearer. The gun prefers the sound
// of its loaded rounds and uses its mode's sound when they have none. The unit records each sprite
// it is given, so the tests can check both the names and the number of changes.
TEST_F(AmmoArmourTest, NewRoundsAreTheSmallestCalibreAndAnImpactSoundOfNoneStoresNothing)
{
    Ammo& ammo = make<Ammo>();
    EXPECT_EQ(ammo.getAmmoType().toUtf8(), "3mm RQ");
    EXPECT_EQ(ammo.getAmmoVariant().toUtf8(), "None");
    EXPECT_EQ(ammo.getBaseDamageType().toUtf8(), "normal");
    EXPECT_EQ(ammo.getSpecialDamageType().toUtf8(), "normal");
    EXPECT_EQ(ammo.getItemCategory().toUtf8(), "ammo");
    setSheetText(ammo, "Impact Sound fx", "none");
    EXPECT_TRUE(ammo.getImpactSound().isEmpty());
    // A weapon carrying these rounds falls back to its mode's sound.
    ItemUser& unit = user();
    Weapon& gun = make<Weapon>();
    gun.setAmmoType(WideString("3mm RQ"));
    gun.setMagazineCapacity(10);
    gun.modeAt(0).enabled = 1;
    gun.modeAt(0).impactSound = WideString("laser");
    EntityHandle held = give(unit, ammo);
    ASSERT_TRUE(gun.loadAmmo(unit.handle(), held).isEmpty());
    EXPECT_EQ(gun.getImpactSound().toUtf8(), "laser");
    // The text is set on the rounds the gun reports as loaded, since those are the ones its sound
    // is taken from.
    setSheetText(*gun.loadedAmmo().get(), "Impact Sound fx", "plasma");
    EXPECT_EQ(gun.getImpactSound().toUtf8(), "plasma");
}

TEST_F(AmmoArmourTest, WornArmourDressesTheWearerAndTakingItOffUndressesIt)
{
    ItemUser& unit = user();
    Armour& armour = make<Armour>();
    setSheetText(armour, "Armour Type", "Metal");
    EXPECT_EQ(armour.itemType().toUtf8(), "Metal");
    EXPECT_EQ(armour.getItemCategory().toUtf8(), "armor");
    const std::string dressed = characterSpriteName(unit.getSexName(), unit.itemType(), WideString("Metal")).toUtf8();
    const std::string bare = characterSpriteName(unit.getSexName(), unit.itemType(), WideString()).toUtf8();

    EntityHandle displaced;
    ASSERT_TRUE(unit.equipItem(armour.handle(), displaced, Collectable::ArmourSlot, false).isEmpty());
    EXPECT_EQ(unit.sprites, std::vector<std::string>{dressed});
    // The armour is already in this slot, so naming the same holder again must not add a second
    // sprite.
    armour.setHolder(unit.handle(), Collectable::ArmourSlot);
    EXPECT_EQ(unit.sprites.size(), 1u) << "worn once";
    EntityHandle removed;
    ASSERT_TRUE(unit.unequipSlot(Collectable::ArmourSlot, removed).isEmpty());
    EXPECT_EQ(unit.sprites, (std::vector<std::string>{dressed, bare}));

    // A wearer that may not use the armour keeps its sprite.
    unit.sprites.clear();
    // Any refusal must stop onEquip before it changes the sprite, and the armour must not count as
    // applied.
    unit.refusal = 0x001;
    armour.onEquip(unit.handle(), Collectable::ArmourSlot);
    EXPECT_TRUE(unit.sprites.empty());
    EXPECT_FALSE(armour.beenApplied());
}

} // namespace
} // namespace kyv::test
