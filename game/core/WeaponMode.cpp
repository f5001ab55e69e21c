/*
 * Moves a weapon's firing mode between memory and its two outside forms: named properties on an
 * EntityStream, and a compact binary record. describeProperties runs the same calls whatever the
 * stream's mode, so one list of keys serves both directions. writeRecord and readRecord are a pair
 * that must keep the same fields in the same order. In both forms the enabled flag comes first and
 * decides whether the rest follows, except that an editor sheet shows the remaining fields of a
 * disabled mode too.
 */
#include "game/core/WeaponMode.h"

#include <vector>

#include "game/core/Tables.h"
#include "game/core/WeaponLightTable.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

using halcyx::WideString;

const char* const modeAnimationNames[] = {"Single", "Burst", "Throw", "Swing", "Slash",
                                          "Thrust", "One",   "Two",   "Three", "Four"};
const char* const modeRangeClasses[] = {"Hand2Hand", "Melee", "Thrown", "Short", "Long", "Scoped", "OnlyLong"};
const char* const modeSpreads[] = {"None", "Straight", "Cone", "Burst", "Spray", "Radial"};
// "none" stands for an empty impactSound: describeProperties swaps the two on the way in and out.
const char* const modeImpactSounds[] = {
    "none",   "punch",          "kick",          "stab",          "slash",           "club",
    "bullet", "shotgun",        "laser",         "plasma",        "electric",        "flame",
    "acid",   "grenadeExplode", "rocketExplode", "plasmaExplode", "electricExplode", "tankExplode"};

// The open height of a choice list of that many rows.
int32_t listHeight(const std::vector<WideString>& choices)
{
    // Six spreads give 18 * 6 + 5 = 113; an empty list gives 5.
    return 18 * static_cast<int32_t>(choices.size()) + 5;
}

// The array length is deduced from the argument, so a name added to one of the tables above needs
// no count changed.
template <size_t N> void appendAll(std::vector<WideString>& list, const char* const (&names)[N])
{
    for (const char* name : names)
        list.emplace_back(name);
}

// Flags are stored as bytes while boolProperty works on a bool, so each one is copied out, passed
// to the stream and copied back as 0 or 1.
bool flag(uint8_t value)
{
    return value != 0;
}

} // namespace

WeaponMode WeaponMode::makeWeaponSlot()
{
    // Starts from the neutral mode, so what is not set below keeps its default: both multipliers
    // stay 1, and range class and spread stay empty.
    WeaponMode mode;
    // The neutral mode is enabled; a weapon's slot is off until something turns it on.
    mode.enabled = 0;
    mode.weaponSkill = WideString("smallGuns");
    mode.animationName = WideString("Single");
    mode.maximumRange = 1.0f;
    mode.ammoUsage = 0;
    mode.actionCost = WideString("H2H (Jab)");
    mode.lightFx = WideString("None");
    return mode;
}

void WeaponMode::animationNames(std::vector<WideString>& list)
{
    appendAll(list, modeAnimationNames);
}

void WeaponMode::rangeClassNames(std::vector<WideString>& list)
{
    appendAll(list, modeRangeClasses);
}

void WeaponMode::spreadNames(std::vector<WideString>& list)
{
    appendAll(list, modeSpreads);
}

void WeaponMode::impactSoundNames(std::vector<WideString>& list)
{
    appendAll(list, modeImpactSounds);
}

void WeaponMode::describeProperties(EntityStream& stream)
{
    bool on = flag(enabled);
    // The stream may change this flag, and the test below uses the new value: a template that
    // enables the mode has its other keys handled in the same call.
    stream.boolProperty("Enable this mode", on, false, 1, 2);
    enabled = on ? 1 : 0;
    // Apply and Collect are the two sheet modes; in them a disabled mode still goes through its
    // fields.
    const bool sheet = stream.mode() == EntityStream::Apply || stream.mode() == EntityStream::Collect;
    if (on || sheet) {
        // The choice lists are needed only while a sheet is built or applied.
        std::vector<WideString> skills;
        std::vector<WideString> animations;
        std::vector<WideString> ranges;
        std::vector<WideString> spreads;
        std::vector<WideString> costs;
        std::vector<WideString> lights;
        std::vector<WideString> sounds;
        // Outside a sheet the lists stay empty, and the choice properties get empty lists with a
        // height of 5.
        if (sheet) {
            for (const WideString& skill : weaponSkillNames())
                skills.push_back(skill);
            animationNames(animations);
            rangeClassNames(ranges);
            spreadNames(spreads);
            Tables::listAttackActions(costs);
            lightEffectNames(lights);
            impactSoundNames(sounds);
        }
        // A mode that is off keeps none of its fields, and an empty spread fires as "None" does: a sheet shows
        // such an empty field as its default, which the mode takes only when the author picks another value.
        const auto choice = [&](const char* name, WideString& field, const char* fallback,
                                const std::vector<WideString>& list, bool emptyIsDefault = false) {
            // With the mode off and rangeClass empty, a sheet shows "Hand2Hand". If the stream
            // leaves that value alone, the field stays empty; if it comes back as "Melee", the
            // field becomes "Melee".
            const bool shownAsDefault = sheet && (!on || emptyIsDefault) && field.isEmpty();
            WideString value = shownAsDefault ? WideString(fallback) : field;
            // Keeps what was shown, since choiceProperty may change value and the comparison
            // afterwards needs both.
            const WideString shown = value;
            stream.choiceProperty(name, value, fallback, list, listHeight(list), 2);
            if (!shownAsDefault || value != shown)
                field = value;
        };
        stream.textProperty("Display Name", displayName, "", 2);
        choice("Weapon Skill", weaponSkill, "smallGuns", skills);
        choice("Animation Name", animationName, "Single", animations);
        choice("Range Class", rangeClass, "Hand2Hand", ranges);
        stream.floatProperty("Maximum Range", maximumRange, 1.0f, 2, 2);
        // The one field that passes emptyIsDefault: an empty spread is shown as "None" even while
        // the mode is enabled, and is not overwritten by merely being shown.
        choice("Spread (Arc)", spread, "None", spreads, true);
        stream.intProperty("Accuracy Bonus", accuracyBonus, 0, 3, 2);
        stream.floatProperty("Damage Multiplier", damageMultiplier, 1.0f, 2, 2);
        stream.intProperty("Ammo Usage", ammoUsage, 0, 3, 2);
        bool callShot = flag(canCallShot);
        stream.boolProperty("Can Call Shot", callShot, false, 1, 2);
        canCallShot = callShot ? 1 : 0;
        stream.intProperty("Critical Chance", criticalChance, 0, 3, 2);
        stream.floatProperty("KnockOver Multiplier", knockOverMultiplier, 1.0f, 2, 2);
        choice("Action Cost (type)", actionCost, "H2H (Jab)", costs);
        stream.spriteProperty("Impact fx", impactFx, "", 2);
        bool projectile = flag(hasProjectile);
        stream.boolProperty("Has Projectile", projectile, false, 1, 2);
        hasProjectile = projectile ? 1 : 0;
        bool destroy = flag(destroyOnUse);
        stream.boolProperty("Destroy On Use", destroy, false, 1, 2);
        destroyOnUse = destroy ? 1 : 0;
        choice("Light FX", lightFx, "None", lights);
        // No impact sound is shown on a sheet as its list's "none".
        if (sheet && impactSound.isEmpty())
            impactSound = WideString("none");
        // Works on the field itself instead of going through choice, because the check at the end
        // turns "none" back into an empty sound, also for a mode that is off.
        stream.choiceProperty("Impact Sound FX", impactSound, "none", sounds, listHeight(sounds), 2);
    }
    // Choosing "none" stores no impact sound.
    if (impactSound == WideString("none"))
        impactSound = WideString();
}

void WeaponMode::writeRecord(halcyx::BOStream& out) const
{
    // Each field written from here on has its matching read in readRecord. Adding, dropping or
    // moving one on a single side shifts everything after it.
    out.writeInt(RecordVersion);
    out.writeByte(enabled != 0 ? 1 : 0);
    // A disabled record ends after the version and the flag; readRecord stops at the same place,
    // so whatever follows in the stream stays aligned.
    if (enabled == 0)
        return;
    out.writeWideString(displayName);
    out.writeWideString(weaponSkill);
    out.writeWideString(animationName);
    out.writeWideString(rangeClass);
    out.writeFloat(maximumRange);
    out.writeWideString(spread);
    out.writeInt(accuracyBonus);
    out.writeFloat(damageMultiplier);
    out.writeInt(ammoUsage);
    out.writeWideString(actionCost);
    out.writeByte(canCallShot);
    out.writeInt(criticalChance);
    out.writeFloat(knockOverMultiplier);
    out.writeWideString(impactFx);
    out.writeWideString(impactSound);
    out.writeByte(hasProjectile);
    out.writeByte(destroyOnUse);
    out.writeWideString(lightFx);
}

void WeaponMode::readRecord(halcyx::BIStream& in)
{
    // Read even though it is unused, to move the stream on to the enabled flag.
    in.readInt(); // the version is not checked
    // Any nonzero byte counts as 1. For a disabled record the other fields are left as they were,
    // so an object that is reused keeps its earlier values.
    enabled = in.readByte() != 0 ? 1 : 0;
    if (enabled == 0)
        return;
    // Follows the order of writeRecord, which differs from the order in which the class declares
    // its fields.
    in.readWideString(displayName);
    in.readWideString(weaponSkill);
    in.readWideString(animationName);
    in.readWideString(rangeClass);
    maximumRange = in.readFloat();
    in.readWideString(spread);
    accuracyBonus = in.readInt();
    damageMultiplier = in.readFloat();
    ammoUsage = in.readInt();
    in.readWideString(actionCost);
    canCallShot = in.readByte() != 0 ? 1 : 0;
    criticalChance = in.readInt();
    knockOverMultiplier = in.readFloat();
    in.readWideString(impactFx);
    in.readWideString(impactSound);
    hasProjectile = in.readByte() != 0 ? 1 : 0;
    destroyOnUse = in.readByte() != 0 ? 1 : 0;
    in.readWideString(lightFx);
}

} // namespace kyv
