/*
 * Keeps a weapon's magazine, fire modes and settings, and works out from them what an attack does,
 * costs and reaches. Damage, cost, range, name and aiming go through currentMode(), which first
 * repairs the stored index, so even a plain query can change mode_. The rounds are a separate
 * entity held by handle, and liveRounds() tells whether a usable one is there. Equipping looks for
 * ammunition, loads it and then picks the strongest mode; unequipping unloads again. The property
 * list and the binary record carry the weapon's fields separately, so a new field has to be added
 * to both.
 */
#include "game/entity/collectable/Weapon.h"

#include <algorithm>
#include <string>

#include "game/core/PerkTable.h"
#include "game/core/Tables.h"
#include "game/entity/collectable/Ammo.h"
#include "game/entity/stream/EntityStream.h"
#include "game/net/GameCommand.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

namespace {

using halcyx::WideString;

const char* const weaponItemTypes[] = {"None",  "Knife", "Club",    "Spear",  "Pistol", "SMG",
                                       "Rifle", "Heavy", "Minigun", "Rocket", "Unarmed"};
const char* const weaponPerks[] = {"None", "Night Scope"};
// The chosen name is written to the record as text, not as an index, so an entry spelled
// differently would no longer match the records that hold it.
const char* const weaponSoundTypes[] = {
    "None",         "pistolLight",  "pistolHeavy",   "pistolLaser",     "pistolPlasma", "pistolGuass", "SMGLight",
    "SMGHeavy",     "shotgun",      "shotgunCombat", "rifle",           "rifleAssault", "sniper",      "guass",
    "laser",        "laserRifle",   "plasma",        "plasmaRifle",     "pulse",        "flamer",      "minigun",
    "minigunLaser", "minigunGuass", "rocket",        "grenadeLauncher", "tank",         "acid",        "electric",
    "knife",        "club",         "spear",         "punch",           "kick",         "throw",       "bow"};

// The array size N is deduced from the argument, so the name tables need neither a count nor an
// end marker.
template <size_t N> std::vector<WideString> namesOf(const char* const (&names)[N])
{
    std::vector<WideString> list;
    for (const char* name : names)
        list.emplace_back(name);
    return list;
}

// Grows with the number of choices: the 11 item types give 18 * 11 + 5 = 203, and a list left
// empty gives 5.
int32_t weaponListHeight(const std::vector<WideString>& choices)
{
    return 18 * static_cast<int32_t>(choices.size()) + 5;
}

// The match is exact; any other spread text, the empty one too, counts as not wide. Both mode
// selectors use this for their result.
bool spreadsWide(const WeaponMode& mode)
{
    return mode.spread == WideString("Cone") || mode.spread == WideString("Radial");
}

// The user's final attribute block (the shared all-zero one for an entity without attributes).
const Attributes& attributesOf(EntityHandle user)
{
    // There is no check here, so callers must pass the handle of a user that exists.
    return *user.get()->getAttributes();
}

} // namespace

const Weapon::ClassType Weapon::ClassTypeWeapon;

Entity* Weapon::ClassType::create(bool inWorld) const
{
    return createEntity<Weapon>(inWorld);
}

WideString Weapon::ClassType::name() const
{
    return WideString("Weapon");
}

int32_t Weapon::ClassType::kind() const
{
    return 1;
}

Weapon::Weapon()
{
    className_ = WideString("Weapon");
    // The slots are filled only here. init() leaves modes_ alone, so initialising a weapon again
    // does not bring back the constructed modes.
    modes_.fill(WeaponMode::makeWeaponSlot());
}

void Weapon::init()
{
    Collectable::init();
    loadedAmmo_ = EntityHandle();
    magazineCapacity_ = 0;
    projectileSprite_ = WideString();
    // "None" is a value the code tests for: such a weapon finds no ammunition in findAmmoIn() and
    // uses its default base damage type and ammo variant.
    ammoType_ = WideString("None");
    weaponPerk_ = WideString("None");
    defaultBaseDamageType_ = WideString("normal");
    // This is "normal" and not "None", so getSpecialDamageType() answers with it and does not ask
    // the rounds until the setting is changed to "None".
    defaultSpecialDamageType_ = WideString("normal");
    defaultAmmoVariant_ = WideString("None");
    modifiers_ = Attributes();
    minimumDamage_ = 1;
    maximumDamage_ = 1;
    damageRadius_ = 0.0f;
    mode_ = 0;
    targeted_ = false;
    soundType_ = WideString("None");
    destroyUser_ = false;
}

void Weapon::describeProperties(EntityStream& stream)
{
    // A vehicle weapon has opened its own section before calling this, and a second one here would
    // split its properties.
    if (!isVehicleWeapon())
        stream.section("Weapon");
    stream.group("Weapon");
    // The choice lists are built only for these two modes. In the others they stay empty and the
    // properties are passed without choices.
    const bool sheet = stream.mode() == EntityStream::Apply || stream.mode() == EntityStream::Collect;
    std::vector<WideString> calibres;
    std::vector<WideString> perks;
    std::vector<WideString> baseTypes;
    std::vector<WideString> specialTypes;
    std::vector<WideString> variants;
    std::vector<WideString> sounds;
    if (sheet) {
        // The weapon type is the entity's own "Item Type"; the sheets offer it under this name.
        std::vector<WideString> types = namesOf(weaponItemTypes);
        // A weapon without a type is shown as the list's "None" and keeps its empty type until another is chosen.
        const bool untyped = itemType_.isEmpty();
        if (untyped)
            itemType_ = WideString("None");
        stream.choiceProperty("Weapon Item Type", itemType_, "None", types, weaponListHeight(types), 2);
        // Turns the shown "None" back into the empty type, so that merely opening a sheet changes
        // nothing. A type that was already "None" before the call is left as it is.
        if (untyped && itemType_ == WideString("None"))
            itemType_ = WideString();
        Ammo::calibreNames(calibres);
        perks = namesOf(weaponPerks);
        Ammo::baseDamageTypeNames(baseTypes);
        Ammo::specialDamageTypeNames(specialTypes);
        Tables::ammoVariantNames(variants);
        sounds = namesOf(weaponSoundTypes);
    }
    stream.intProperty("Magazine capacity", magazineCapacity_, 0, 3, 2);
    stream.spriteProperty("Projectile sprite name", projectileSprite_, "", 2);
    stream.choiceProperty("Type of ammo", ammoType_, "None", calibres, weaponListHeight(calibres), 2);
    stream.choiceProperty("Weapon Perk", weaponPerk_, "None", perks, weaponListHeight(perks), 2);
    stream.intProperty("Minimum Damage", minimumDamage_, 1, 3, 2);
    stream.intProperty("MaximumDamage", maximumDamage_, 1, 3, 2);
    stream.floatProperty("Damage radius", damageRadius_, 0.0f, 2, 2);
    stream.choiceProperty("Default Base Damage Type", defaultBaseDamageType_, "normal", baseTypes,
                          weaponListHeight(baseTypes), 2);
    stream.choiceProperty("Default Special Damage Type", defaultSpecialDamageType_, "normal", specialTypes,
                          weaponListHeight(specialTypes), 2);
    stream.choiceProperty("Default Ammo Variant", defaultAmmoVariant_, "None", variants, weaponListHeight(variants), 2);
    stream.entityProperty("Ammo", loadedAmmo_, true);
    // The index is taken as given, without comparing it with the enabled modes; currentMode() puts
    // a bad one right at its next use.
    stream.intProperty("Mode", mode_, 0, 3, 0);
    stream.boolProperty("Targeted", targeted_, false, 1, 0);
    stream.choiceProperty("Sound Type", soundType_, "None", sounds, weaponListHeight(sounds), 2);
    stream.boolProperty("Destroy User", destroyUser_, false, 1, 2);
    Collectable::describeProperties(stream);
    stream.section("Modifiers");
    stream.structProperty("Modifiers", modifiers_, false);
    stream.section("Weapon Modes");
    for (int32_t index = 0; index < ModeSlots; ++index) {
        // Gives "Mode[0]", "Mode[1]" and so on. The string lives for one pass of the loop, and so
        // does the pointer handed to the stream.
        const std::string name = "Mode[" + std::to_string(index) + "]";
        stream.group(name.c_str());
        stream.structProperty(name.c_str(), modes_[static_cast<size_t>(index)], false);
    }
}

void Weapon::replaceRounds(EntityHandle rounds)
{
    // The comparison matters when the new handle is the one already held: without it the rounds
    // would be destroyed and then kept. An invalid handle simply empties the magazine.
    if (Entity* held = liveRounds(); held != nullptr && loadedAmmo_ != rounds)
        held->destroy();
    loadedAmmo_ = rounds;
}

// Reading collects this class's fields in locals and assigns them only once the whole record has
// been read. The order of the reads must match the order of the writes below, since the fields
// carry no names.
void Weapon::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in, RecordVersion))
            return;
        Collectable::stream(context);
        // If the base part failed, none of this class's fields has been touched yet and no rounds
        // have been read that would need destroying.
        if (in.failed())
            return;
        const int32_t capacity = in.readInt();
        WideString projectile;
        WideString calibre;
        WideString perk;
        in.readWideString(projectile).readWideString(calibre).readWideString(perk);
        const int32_t minimum = in.readInt();
        const int32_t maximum = in.readInt();
        const float radius = in.readFloat();
        WideString baseType;
        WideString specialType;
        WideString variant;
        in.readWideString(baseType).readWideString(specialType).readWideString(variant);
        EntityHandle rounds = readLinkedEntity(in);
        const int32_t mode = in.readInt();
        const uint8_t targeted = in.readByte();
        WideString sound;
        in.readWideString(sound);
        const uint8_t destroyUser = in.readByte();
        Attributes modifiers;
        const bool block = readAttributes(in, modifiers);
        // The modes are read into a copy, so a failure in a later slot does not leave the weapon
        // with some modes new and some old.
        std::array<WeaponMode, ModeSlots> modes = modes_;
        for (WeaponMode& read : modes)
            read.readRecord(in);
        if (!block || in.failed()) {
            // A record cut short keeps the weapon as it was; rounds it read go again.
            if (rounds.isValid())
                rounds.get()->destroy();
            // An unreadable attribute block can end the read without the stream having failed, so
            // the state is set here for the caller to see.
            in.addState(halcyx::Stream::Fail);
            return;
        }
        magazineCapacity_ = capacity;
        projectileSprite_ = projectile;
        ammoType_ = calibre;
        weaponPerk_ = perk;
        minimumDamage_ = minimum;
        maximumDamage_ = maximum;
        damageRadius_ = radius;
        defaultBaseDamageType_ = baseType;
        defaultSpecialDamageType_ = specialType;
        defaultAmmoVariant_ = variant;
        // The former rounds are destroyed only at this point, when the new record is known to be
        // complete.
        replaceRounds(rounds);
        mode_ = mode;
        targeted_ = targeted != 0;
        soundType_ = sound;
        destroyUser_ = destroyUser != 0;
        modifiers_ = modifiers;
        modes_ = modes;
    } else if (context.output != nullptr) {
        // Any change to the fields or their order here has to be made in the reading branch as
        // well, and makes records of the present version unreadable unless RecordVersion moves
        // with it.
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Collectable::stream(context);
        out.writeInt(magazineCapacity_);
        out.writeWideString(projectileSprite_);
        out.writeWideString(ammoType_);
        out.writeWideString(weaponPerk_);
        out.writeInt(minimumDamage_);
        out.writeInt(maximumDamage_);
        out.writeFloat(damageRadius_);
        out.writeWideString(defaultBaseDamageType_);
        out.writeWideString(defaultSpecialDamageType_);
        out.writeWideString(defaultAmmoVariant_);
        writeRecordLink(out, loadedAmmo_, context);
        out.writeInt(mode_);
        out.writeByte(targeted_ ? 1 : 0);
        out.writeWideString(soundType_);
        out.writeByte(destroyUser_ ? 1 : 0);
        writeAttributes(out, modifiers_);
        for (const WeaponMode& mode : modes_)
            mode.writeRecord(out);
    }
}

const Entity::ClassType& Weapon::getClassType()
{
    return ClassTypeWeapon;
}

void Weapon::collectOwnedEntities(std::vector<EntityHandle>& owned)
{
    Entity::collectOwnedEntities(owned);
    // Rounds that are missing or already destroyed are not reported as owned.
    if (liveRounds() != nullptr)
        owned.push_back(loadedAmmo_);
}

// Commands with other codes are ignored. The result of setAiming() is dropped, so a refused
// request shows only in targeted_ staying false.
void Weapon::doCommand(const GameCommand& command)
{
    if (command.code == GameCommand::CycleMode)
        cycleMode(command.flag(0));
    else if (command.code == GameCommand::WeaponMode)
        setAiming(command.parameterValue() != 0);
}

// ---- What it is

bool Weapon::isUnarmedWeapon()
{
    // The answer belongs to the current mode and not to the weapon as a whole, so it can change
    // when the mode is switched. The same holds for the melee test, the category and the name.
    return currentMode().weaponSkill == WideString("unarmed");
}

bool Weapon::isMeleeWeapon()
{
    return currentMode().weaponSkill == WideString("meleeWeapons");
}

WideString Weapon::getItemCategory()
{
    return currentMode().weaponSkill;
}

WideString Weapon::getName()
{
    return currentMode().displayName;
}

float Weapon::getTotalWeight()
{
    const float rounds = liveRounds() != nullptr ? loadedAmmo_.get()->getTotalWeight() : 0.0f;
    return rounds + Collectable::getTotalWeight();
}

// ---- Equipping

void Weapon::onEquip(EntityHandle wearer, int32_t slot)
{
    if (beenApplied_)
        return;
    Collectable::onEquip(wearer, slot);
    // The base call shows through beenApplied_ whether the weapon was really put on. If it was
    // not, no ammunition may leave the wearer's pack.
    if (!beenApplied_)
        return;
    std::vector<EntityHandle> carried;
    wearer.get()->listItems(carried);
    loadAmmo(wearer, findAmmoIn(carried));
    // Replaces whatever mode was selected before, so equipping does not remember an earlier
    // choice.
    selectStrongestMode();
}

void Weapon::onUnequip(EntityHandle wearer, int32_t slot)
{
    if (!beenApplied_)
        return;
    Collectable::onUnequip(wearer, slot);
    unload(wearer, true);
    // Without this the next onEquip() would return at its first check and load nothing.
    beenApplied_ = false;
}

// ---- Modes

int32_t Weapon::getModeCount()
{
    // Counts the enabled slots from the front and stops at the first disabled one. With slots
    // enabled as 1, 1, 0, 1 the count is 2, and the fourth slot cannot be selected.
    int32_t count = 0;
    while (count < ModeSlots && modes_[static_cast<size_t>(count)].enabled != 0)
        ++count;
    return count;
}

WeaponMode& Weapon::currentMode()
{
    // A stored index may name a disabled mode or lie outside the slots, below 0 too.
    if (mode_ < 0 || mode_ >= getModeCount())
        mode_ = 0;
    // With no mode enabled this is slot 0, which is disabled, so callers for whom that matters
    // test enabled themselves.
    return modes_[static_cast<size_t>(mode_)];
}

const WeaponMode* Weapon::getWeaponMode()
{
    // Told for every index past the enabled modes, 0 too when none is enabled.
    if (mode_ < 0 || mode_ >= getModeCount())
        debugMessage("Invalid mode(%d) requested from weapon", mode_);
    return &currentMode();
}

void Weapon::setModeIndex(int32_t index)
{
    // With no mode enabled the upper bound would be -1, below the lower one, which std::clamp does
    // not allow; the inner max keeps it at 0.
    mode_ = std::clamp(index, 0, std::max(0, getModeCount() - 1));
}

// Steps through the enabled modes in a ring: with three of them, forwards goes 0, 1, 2, 0 and
// backwards goes from 0 to 2. An index out of range is only reset to 0, without a step.
void Weapon::cycleMode(bool backwards)
{
    const int32_t count = getModeCount();
    if (count == 0 || mode_ < 0 || mode_ >= count) {
        mode_ = 0;
        return;
    }
    if (backwards)
        mode_ = mode_ == 0 ? count - 1 : mode_ - 1;
    else
        mode_ = mode_ + 1 >= count ? 0 : mode_ + 1;
}

// Strength is the rounds used, at least 1, times the damage multiplier: 3 rounds at 1.0 beat 1
// round at 2.0. Equal strength keeps the earlier mode, and if no strength exceeds 0, mode 0 stays.
// The result tells whether the chosen mode uses more than 2 rounds or spreads wide.
bool Weapon::selectStrongestMode()
{
    mode_ = 0;
    int32_t strongest = 0;
    const int32_t count = getModeCount();
    for (int32_t index = 0; index < count; ++index) {
        const WeaponMode& mode = modes_[static_cast<size_t>(index)];
        const int32_t strength = halcyx::toIntChecked(
            static_cast<double>(static_cast<float>(std::max(mode.ammoUsage, 1)) * mode.damageMultiplier));
        if (strength > strongest) {
            strongest = strength;
            mode_ = index;
        }
    }
    const WeaponMode& chosen = modes_[static_cast<size_t>(mode_)];
    return chosen.ammoUsage > 2 || spreadsWide(chosen);
}

// Picks the mode using the fewest rounds, the earlier one on a tie. It returns true only if that
// mode uses at most one round and does not spread wide, so false can still come with a changed
// mode.
bool Weapon::selectEconomicalMode()
{
    mode_ = 0;
    const int32_t count = getModeCount();
    if (count == 0)
        return false;
    for (int32_t index = 1; index < count; ++index) {
        if (modes_[static_cast<size_t>(index)].ammoUsage < modes_[static_cast<size_t>(mode_)].ammoUsage)
            mode_ = index;
    }
    const WeaponMode& chosen = modes_[static_cast<size_t>(mode_)];
    return chosen.ammoUsage < 2 && !spreadsWide(chosen);
}

// ---- Aiming

bool Weapon::canAim()
{
    return currentMode().canCallShot != 0;
}

bool Weapon::setAiming(bool on)
{
    // A request the mode does not allow also clears an aim set earlier. Switching off succeeds in
    // any mode.
    targeted_ = on && canAim();
    return !(on && !targeted_);
}

bool Weapon::isAimedShot(EntityHandle user)
{
    // canAim() is asked again because switching modes leaves targeted_ set; the flag alone could
    // date from a mode that allowed aiming.
    return targeted_ && canAim() && attributesOf(user).otraits.value(OTraits::FastShot) == 0;
}

// ---- Damage, range and cost

int32_t Weapon::scaledDamage(int32_t base, EntityHandle user)
{
    const WeaponMode& mode = currentMode();
    const Attributes& userBlock = attributesOf(user);
    int32_t damage = halcyx::toIntChecked(static_cast<double>(static_cast<float>(base) * mode.damageMultiplier));
    if (mode.weaponSkill == WideString("unarmed") || mode.weaponSkill == WideString("meleeWeapons") ||
        mode.weaponSkill == WideString("throwing")) {
        damage += userBlock.derived.value(Derived::MeleeDamage);
    } else {
        const int32_t rank = userBlock.perks.value(PerkIndex::BonusRangedDamage);
        damage = halcyx::toIntChecked((1.0 + 0.15 * rank) * damage);
    }
    // Applied last, so it also raises the bonus added above. Any rank other than 0 gives the same
    // 15 percent.
    if (userBlock.perks.value(PerkIndex::Pyromaniac) != 0 && getBaseDamageType() == WideString("fire"))
        damage = halcyx::toIntChecked(damage * 1.15);
    return damage;
}

int32_t Weapon::getMinDamage(EntityHandle user)
{
    return scaledDamage(minimumDamage_, user);
}

int32_t Weapon::getMaxDamage(EntityHandle user)
{
    return scaledDamage(maximumDamage_, user);
}

int32_t Weapon::getAverageDamage()
{
    // Multiplies before halving to lose less to integer division: damage 5 to 10 with 3 rounds
    // gives 15 * 3 / 2 = 22, where halving first would give 21. The damage multiplier and the
    // user's bonuses are not included.
    return (minimumDamage_ + maximumDamage_) * std::max(currentMode().ammoUsage, 1) / 2;
}

int32_t Weapon::getAttackCost(EntityHandle user)
{
    const WeaponMode& mode = currentMode();
    const Attributes& userBlock = attributesOf(user);
    // A disabled mode, or one whose action is "reload", costs a reload and gets neither the aiming
    // surcharge nor the perk's reduction.
    if (mode.enabled != 0 && mode.actionCost != WideString("reload")) {
        int32_t cost = 0;
        if (isAimedShot(user))
            cost = Tables::ActionTypes::getCost(WideString("targeted"), userBlock);
        // Only modes using 4 rounds or more gain from the perk, one point for each rank. The cost
        // may be below 0 here until the action's own cost is added.
        if (mode.ammoUsage > 3)
            cost -= userBlock.perks.value(PerkIndex::SteadyArm);
        return cost + Tables::ActionTypes::getCost(mode.actionCost, userBlock);
    }
    return Tables::ActionTypes::getCost(WideString("reload"), userBlock);
}

float Weapon::getRange(EntityHandle user)
{
    const WeaponMode& mode = currentMode();
    // A thrown weapon reaches the shorter of two distances: a user who throws 20 with a mode
    // limited to 30 gets 20.
    if (mode.rangeClass == WideString("Thrown"))
        return std::min(Tables::throwDistance(attributesOf(user)), mode.maximumRange);
    return mode.maximumRange;
}

float Weapon::getMinimumRange()
{
    return currentMode().rangeClass == WideString("OnlyLong") ? OnlyLongMinimumRange : 0.0f;
}

// ---- Damage kinds and effects

WideString Weapon::getBaseDamageType()
{
    if (ammoType_ == WideString("None"))
        return defaultBaseDamageType_;
    return loadedAmmo_.get()->getBaseDamageType();
}

WideString Weapon::getSpecialDamageType()
{
    // The weapon's own setting goes first here, and the rounds are asked only when it is "None".
    // For the base damage type it is the ammunition type that decides.
    if (defaultSpecialDamageType_ != WideString("None"))
        return defaultSpecialDamageType_;
    return loadedAmmo_.get()->getSpecialDamageType();
}

WideString Weapon::getAmmoVariant()
{
    // An empty magazine also falls back to the default, even when the weapon takes ammunition.
    if (ammoType_ == WideString("None") || liveRounds() == nullptr)
        return defaultAmmoVariant_;
    return loadedAmmo_.get()->getAmmoVariant();
}

WideString Weapon::getImpactFx()
{
    const WideString rounds = loadedAmmo_.get()->getImpactFx();
    // An effect named by the rounds overrides the mode's; an empty text means they name none. The
    // impact sound follows the same rule.
    return rounds.isEmpty() ? currentMode().impactFx : rounds;
}

WideString Weapon::getImpactSound()
{
    const WideString rounds = loadedAmmo_.get()->getImpactSound();
    return rounds.isEmpty() ? currentMode().impactSound : rounds;
}

// ---- Ammunition

Entity* Weapon::liveRounds()
{
    // Both tests are needed, because a handle can still be valid while its entity is already
    // marked destroyed.
    if (!loadedAmmo_.isValid())
        return nullptr;
    Entity* rounds = loadedAmmo_.get();
    return rounds->isDestroyed() ? nullptr : rounds;
}

bool Weapon::hasAmmoToFire()
{
    const WeaponMode& mode = currentMode();
    if (mode.enabled == 0)
        return false;
    if (mode.ammoUsage <= 0)
        return true;
    // One round is enough even for a mode that uses more, and consumeAmmo() then stops at 0: with
    // 2 rounds loaded and a usage of 3, the attack goes ahead and leaves 0.
    return getLoadedAmmoCount() > 0;
}

bool Weapon::consumeAmmo()
{
    if (!hasAmmoToFire())
        return false;
    const int32_t usage = currentMode().ammoUsage;
    if (Entity* rounds = liveRounds(); rounds != nullptr && usage > 0)
        rounds->setQuantity(std::max(0, rounds->getQuantity() - usage));
    return true;
}

int32_t Weapon::getLoadedAmmoCount()
{
    Entity* rounds = liveRounds();
    return rounds != nullptr ? rounds->getQuantity() : 0;
}

EntityHandle Weapon::findAmmoIn(const std::vector<EntityHandle>& items)
{
    if (ammoType_ == WideString("None"))
        return EntityHandle();
    for (EntityHandle item : items) {
        Entity* candidate = item.get();
        if (!candidate->isAmmo() || candidate->getAmmoType() != ammoType_)
            continue;
        // Rounds still in the magazine restrict the search to stacks that can merge with them; an
        // empty magazine takes the first stack of the right ammunition type. The order of the
        // items therefore decides which is used.
        if (getLoadedAmmoCount() == 0 || loadedAmmo_.get()->canMergeWith(item))
            return item;
    }
    return EntityHandle();
}

UseResult Weapon::loadAmmo(EntityHandle user, EntityHandle ammo)
{
    Entity* item = ammo.get();
    if (!item->isAmmo())
        return Reason(Reason::CannotDoThat);
    if (!loadedAmmo_.get()->canMergeWith(ammo)) {
        if (item->getAmmoType() != ammoType_ || ammoType_ == WideString("None")) {
            UseResult wrong(0x001);
            wrong.key = WideString("wrongAmmo");
            return wrong;
        }
        // Rounds of another kind make room first.
        unload(user, true);
        // Unloading can fail, for instance when the user cannot take the rounds back. Going on
        // would then mix two kinds in one magazine.
        if (liveRounds() != nullptr)
            return Reason(Reason::CannotDoThat);
    }
    UseResult result;
    // Takes what the stack has or what still fits, whichever is less: capacity 12 with 5 loaded
    // and a stack of 30 gives 7. A result of 0 or less is reported as "weaponFull".
    const int32_t wanted = std::min(item->getQuantity(), magazineCapacity_ - getLoadedAmmoCount());
    if (wanted > 0) {
        // Only the rounds that leave the user's pack go into the magazine.
        EntityHandle taken;
        const UseResult removed = user.get()->removeItem(ammo, taken, wanted, 0);
        Entity* stack = taken.get();
        // The count is read from the stack actually removed and not assumed to equal wanted, so
        // the magazine gains no rounds that the pack did not lose.
        const int32_t got = removed.flags == 0 && taken.isValid() ? stack->getQuantity() : 0;
        if (got <= 0)
            return removed.flags != 0 ? removed : Reason(Reason::BadItem);
        if (Entity* rounds = liveRounds(); rounds != nullptr) {
            rounds->setQuantity(rounds->getQuantity() + got);
            // Its rounds are now counted in the loaded stack, so keeping this entity would double
            // them. With an empty magazine the removed stack itself becomes the loaded one.
            stack->destroy();
        } else {
            loadedAmmo_ = taken;
        }
        Entity* unit = user.get();
        unit->playSound(unit->getItemInSlot(0) == handle() ? 1 : 2);
    } else {
        result.flags = 0x001;
        result.key = WideString("weaponFull");
    }
    // Also reached when the magazine was already full, so a refused top-up resets the count too.
    if (Entity* rounds = liveRounds())
        rounds->setNLCount(0);
    return result;
}

EntityHandle Weapon::getLoadedAmmo(EntityHandle user, bool handOver)
{
    Entity* rounds = liveRounds();
    if (rounds == nullptr)
        return EntityHandle();
    // The rounds leave the weapon whatever becomes of them.
    const EntityHandle out = loadedAmmo_;
    // Cleared before the user is given the rounds, so that they do not count in the weapon and in
    // the pack at the same time, for example in getTotalWeight().
    loadedAmmo_ = EntityHandle();
    // A stack used up by firing stays loaded until it is cleared away here; the caller gets an
    // invalid handle, just as for an empty magazine.
    if (rounds->getQuantity() <= 0) {
        rounds->destroy();
        return EntityHandle();
    }
    // Without handOver the user is not touched, and the caller receives rounds that the weapon no
    // longer holds and must find a place for them.
    if (handOver) {
        EntityHandle holder;
        if (user.get()->addItem(out, holder, rounds->getQuantity(), false).flags != 0) {
            // A user who cannot take them leaves the rounds in the magazine.
            loadedAmmo_ = out;
            return EntityHandle();
        }
    }
    return out;
}

} // namespace kyv
