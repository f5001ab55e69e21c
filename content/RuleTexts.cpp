/*
 * Builds the English message and name texts as ordered lists of key and text pairs. Reasons and
 * pronouns are fixed tables, while the combat lines join fixed wording with keys and sentences
 * generated for each physical type. Rule words start from the name lists of the game's own tables:
 * each key takes its text from a small override table or, failing that, is split into words at its
 * capitals and digits. The builders can run in any order, since the one thing they share is that
 * constant override table. Two of them also read kyv::gameData, so their output follows what that
 * object holds when they are called.
 */
#include "content/RuleTexts.h"

#include <cctype>
#include <set>

#include "game/core/Chems.h"
#include "game/core/Derived.h"
#include "game/core/GameData.h"
#include "game/core/OTraits.h"
#include "game/core/PerkTable.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/core/Tables.h"
#include "game/core/Traits.h"

namespace kyvcontent {
namespace {

// Texts that read better than the spelt-out key.
const TextEntries& wordOverrides()
{
    // Built once, on the first call, and kept for the rest of the run, so the returned reference
    // stays valid. Keys are matched exactly, including case, and stand here without the "name_"
    // prefix that addNames puts on afterwards.
    static const TextEntries words = {
        // The character screen's status line gives the name 60 pixels before its "current/maximum" value.
        {"maxHitPoints", "Hit Pts"},
        {"maxCarryWeight", "Carry Weight"},
        {"maxActionPoints", "Action Points"},
        {"armorClass", "Armour Class"},
        {"camoflage", "Camouflage"},
        {"fallover", "Knock-down Resistance"},
        {"normalThresh", "Normal Threshold"},
        {"energyThresh", "Energy Threshold"},
        {"fireThresh", "Fire Threshold"},
        {"gasThresh", "Gas Threshold"},
        {"explodeThresh", "Explosion Threshold"},
        {"electricalThresh", "Electrical Threshold"},
        {"explodeResist", "Explosion Resistance"},
        {"normalResist", "Normal Resistance"},
        {"energyResist", "Energy Resistance"},
        {"fireResist", "Fire Resistance"},
        {"gasResist", "Gas Resistance"},
        {"electricalResist", "Electrical Resistance"},
        {"radiationResist", "Radiation Resistance"},
        {"poisonResist", "Poison Resistance"},
        {"healRate", "Healing Rate"},
        // The skill window has 95 pixels of the large font for a skill's name.
        {"firstAid", "1st Aid"},
        {"lockpick", "Locks"},
        {"bonusRateofFire", "Bonus Rate of Fire"},
        {"KYV", "Human"},
    };
    return words;
}

// Overrides come first because the spelling rules can't recover every name: "bonusRateofFire"
// would be split as "Bonus Rateof Fire", since the "of" has no capital to break at.
std::string wordFor(const std::string& key)
{
    // A plain scan in table order, so the first of two rows with the same key would win. The table
    // is short enough that no index is needed.
    for (const auto& [k, text] : wordOverrides())
        if (k == key)
            return text;
    return spellOut(key);
}

// Appends one entry per new key, in the order of the list. The caller passes the same set to
// several calls, so a name that occurs in two lists is written once, at the place where it first
// appeared.
void addNames(TextEntries& out, std::set<std::string>& seen, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        // An empty key would produce a bare "name_" entry that names nothing.
        if (key.empty())
            continue;
        // The set holds full keys, prefix included, because it is also filled from the keys of
        // existing entries. Testing the bare key would never match those.
        const std::string name = "name_" + key;
        // insert reports true in second only when the name was not there yet, so this one call
        // both tests for a duplicate and records the name.
        if (seen.insert(name).second)
            out.emplace_back(name, wordFor(key));
    }
}

// Copies the names into strings of its own, in index order, so that name lists, perks, races and
// ranks can all go through addNames in the same form.
std::vector<std::string> listOf(const kyv::NameList& names)
{
    std::vector<std::string> keys;
    for (int32_t i = 0; i < names.count(); ++i)
        keys.emplace_back(names.name(i));
    return keys;
}

std::string narrow(const halcyx::WideString& text)
{
    return text.toUtf8();
}

} // namespace

// Puts a space before a letter or digit that starts a new word and raises the first character;
// other letters keep their case, so an all-capital key such as "APC" comes back unchanged. An
// empty key gives an empty string.
std::string spellOut(const std::string& key)
{
    std::string words;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        // The casts to unsigned char matter wherever char is signed: a byte above 127, as in UTF-8
        // text, would otherwise be passed as a negative number, which the cctype functions do not
        // accept.
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        // The index checks come before each look at a neighbour, so the first character has no
        // predecessor and the last has no successor, and nothing outside the key is read.
        const bool afterLower = i > 0 && std::islower(static_cast<unsigned char>(key[i - 1])) != 0;
        const bool beforeLower = i + 1 < key.size() && std::islower(static_cast<unsigned char>(key[i + 1])) != 0;
        const bool afterUpper = i > 0 && std::isupper(static_cast<unsigned char>(key[i - 1])) != 0;
        // Three cases break a word. In "smallGuns" the G follows a lower-case letter. In
        // "HTMLPage" the P follows a capital but precedes a lower-case letter, giving "HTML Page",
        // while T, M and L stay together. In "healthStatus0" the digit follows a lower-case
        // letter, giving "Health Status 0". A second digit in a row gets no space, so "level12"
        // gives "Level 12".
        if (i > 0 && ((upper && (afterLower || (afterUpper && beforeLower))) || (digit && afterLower)))
            words += ' ';
        // Only the first character is raised. Lowering the rest would spoil abbreviations inside a
        // key.
        words += i == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    return words;
}

TextEntries reasonTexts()
{
    // Most reasons come as a pair under one name: a short "ent_" text and a full "log_" sentence.
    // A few, such as log_statRaised and log_statLowered, have the log line alone; their two
    // leading spaces indent them beneath the "has changed:" heading and must be kept. The words in
    // angle brackets are placeholders and have to keep their exact spelling when a sentence is
    // reworded. The "Combat" keys at the end carry neither prefix.
    return {
        {"ent_outOfTime", "Out of time!"},
        {"log_outOfTime", "<user> is out of time: the turn passes."},
        {"ent_gainExperience", "+<amount> XP"},
        {"log_gainExperience", "<user> gains <amount> experience."},
        {"ent_badItem", "That won't do."},
        {"log_badItem", "<user> cannot use that item here."},
        {"ent_badAP", "Too few action points."},
        {"log_badAP", "<user> has too few action points left."},
        {"ent_noAmmoLeft", "Out of ammunition!"},
        {"log_noAmmoLeft", "<user> has no ammunition left."},
        {"ent_cannotDoThat", "Can't do that."},
        {"log_cannotDoThat", "<user> cannot do that."},
        {"ent_doesNothing", "Nothing happens."},
        {"log_doesNothing", "Nothing happens."},
        {"ent_invalidTarget", "Not a target."},
        {"log_invalidTarget", "<user> cannot aim at that."},
        {"ent_badReachRange", "Out of reach."},
        {"log_badReachRange", "<user> cannot reach that from here."},
        {"log_userGainExperience", "<user> earns <amount> experience."},
        {"ent_statChanged", "Statistics changed"},
        {"log_statChanged", "<user> has changed:"},
        {"log_statRaised", "  <stat> up by <amount>."},
        {"log_statLowered", "  <stat> down by <amount>."},
        // Afflictions: radiation, poison, chems and the healing that fails.
        {"ent_radAdded1", "Tick... tick..."},
        {"log_radAdded1", "<user> takes in radiation."},
        {"ent_radAdded2", "Tick, tick, tick!"},
        {"log_radAdded2", "<user> takes in more radiation."},
        {"ent_radDamage0", "Sickness passed"},
        {"log_radDamage0", "<user> is over the radiation sickness."},
        {"ent_radDamage1", "Queasy"},
        {"log_radDamage1", "<user> feels queasy: mild radiation sickness."},
        {"ent_radDamage2", "Nauseous"},
        {"log_radDamage2", "<user> is nauseous and weak: radiation sickness."},
        {"ent_radDamage3", "Retching"},
        {"log_radDamage3", "<user> retches and shakes: serious radiation sickness."},
        {"ent_radDamage4", "Hair falling out"},
        {"log_radDamage4", "<user>'s hair falls out in clumps: severe radiation sickness."},
        {"ent_radDamage5", "Burning up"},
        {"log_radDamage5", "<user> is dying of radiation sickness."},
        {"ent_radiationDeath", "Glowing..."},
        {"log_radiationDeath", "<user> dies of radiation poisoning."},
        {"ent_feelBetter1", "Feeling better"},
        {"log_feelBetter1", "<user> feels better."},
        {"ent_poison", "Poisoned!"},
        {"log_poison", "<user> is poisoned."},
        {"ent_poisonCured", "Poison gone"},
        {"log_poisonCured", "The poison has left <user>'s blood."},
        {"ent_poisonDamage", "-<amount> poison"},
        {"log_poisonDamage", "<user> loses <amount> hit points to poison."},
        {"ent_poisonDeath", "Poisoned..."},
        {"log_poisonDeath", "<user> dies of poison."},
        {"ent_overdose", "Overdosed!"},
        {"log_overdose", "<user> has taken too many chems."},
        {"ent_overdoseDamage", "Overdose"},
        {"log_overdoseDamage", "The chems tear at <user>'s body."},
        {"ent_overdoseDeath", "Too many chems..."},
        {"log_overdoseDeath", "<user> dies of an overdose."},
        {"ent_genericHealDeath", "Gone..."},
        {"log_genericHealDeath", "<user> succumbs to the wounds."},
        {"ent_fearTheReaper", "The Reaper comes..."},
        {"log_fearTheReaper", "<user> has cheated death too long: the Reaper collects."},
        {"ent_twitchGamer", "Twitch!"},
        {"log_twitchGamer", "<user>'s quick fingers pay off."},
        {"ent_betaSoftwareFail", "Glitch!"},
        {"log_betaSoftwareFail", "<user>'s beta software crashes: the action is lost."},
        // Medics, repairs and the injuries they mend.
        {"ent_healFail", "Failed"},
        {"log_healFail", "<user> fails to help."},
        {"ent_healCriticalFail", "Botched!"},
        {"log_healCriticalFail", "<user> botches the treatment and does harm."},
        {"ent_healDoesntNeed", "Not needed"},
        {"log_healDoesntNeed", "That needs no treatment."},
        {"ent_healRequiresDoctor", "Needs a doctor"},
        {"log_healRequiresDoctor", "Only the Doctor skill can mend that."},
        {"ent_healRequiresFirstAid", "Needs first aid"},
        {"log_healRequiresFirstAid", "Only First Aid can mend that."},
        {"ent_healBandaged", "Bandaged"},
        {"log_healBandaged", "<user> has already been patched up; wait a while."},
        {"ent_healLocation", "Mended"},
        {"log_healLocation", "<user> mends a crippled limb."},
        {"ent_healAllCripples", "Limbs mended"},
        {"log_healAllCripples", "<user> mends every crippled limb."},
        {"ent_tookDamage", "Hurt again"},
        {"log_tookDamage", "The patient was hurt too recently to treat."},
        {"ent_badLocation", "Nothing to mend"},
        {"log_badLocation", "There is no injury there to mend."},
        {"ent_alreadyDone", "Already done"},
        {"log_alreadyDone", "That has already been done."},
        {"ent_leftArmBroken", "Left arm broken"},
        {"log_leftArmBroken", "<user> cannot do that with a broken left arm."},
        {"ent_rightArmBroken", "Right arm broken"},
        {"log_rightArmBroken", "<user> cannot do that with a broken right arm."},
        {"ent_legBroken", "Leg broken"},
        {"log_legBroken", "<user> cannot do that with a broken leg."},
        {"ent_repaired", "Repaired"},
        {"log_repaired", "<user> makes a repair."},
        {"ent_repairFull", "Fully repaired"},
        {"log_repairFull", "<user> has it running like new."},
        {"ent_repairRequiresItem", "Needs tools"},
        {"log_repairRequiresItem", "<user> needs a tool kit to repair that."},
        // Orders, items and sneaking.
        {"ent_badRequirements", "Not skilled enough"},
        {"log_badRequirements", "<user> does not meet the requirements."},
        {"ent_itemNotAllowed", "Not allowed"},
        {"log_itemNotAllowed", "<user> cannot take that item."},
        {"ent_trapBooby", "Booby-trapped!"},
        {"log_trapBooby", "<user> finds it booby-trapped."},
        {"ent_friendLoot", "Leave it"},
        {"log_friendLoot", "<user> won't rob a friend."},
        {"ent_overwatchEnabled", "Overwatch"},
        {"log_overwatchEnabled", "<user> watches for enemies."},
        {"ent_overwatchRequiresAP", "Too few points"},
        {"log_overwatchRequiresAP", "<user> needs more action points to keep watch."},
        {"ent_sneak", "Sneaking"},
        {"log_sneak", "<user> moves unseen."},
        {"ent_cannotSneak", "Can't sneak"},
        {"log_cannotSneak", "<user> cannot sneak now."},
        {"ent_failedSneak", "Spotted!"},
        {"log_failedSneak", "<user> fails to sneak unseen."},
        // Vehicles and fixtures.
        {"ent_vehicleFull", "No room"},
        {"log_vehicleFull", "There is no room left aboard."},
        {"ent_vehicleEnemy", "Hostile vehicle"},
        {"log_vehicleEnemy", "That vehicle belongs to the enemy."},
        {"ent_vehicleMoving", "It's moving"},
        {"log_vehicleMoving", "<user> cannot get on or off while the vehicle moves."},
        {"ent_powerNodeDisabled", "Power off"},
        {"log_powerNodeDisabled", "<user> shuts the power node down."},
        {"ent_scienceFailed", "Failed"},
        {"log_scienceFailed", "<user> cannot make sense of the machine."},
        {"ent_thingNeedsScience", "Needs science"},
        {"log_thingNeedsScience", "That takes the Science skill."},
        // Why an attack could not be made: one line about the unit, with its pronouns.
        {"CombatFailIsBlocked", "Something blocks the line of fire."},
        {"CombatFailIsDead", "There is nothing there to attack."},
        {"CombatBadWeapon", "That is no weapon <sex1_he> can use."},
        {"CombatFailBadAmmo", "The weapon is not loaded."},
        {"CombatFailBadRange", "The target is out of range."},
        {"CombatFailBadTarget", "That cannot be attacked."},
        {"CombatFailBadSequence", "Busy: finish the current action first."},
        {"CombatFailBadAP", "Not enough action points to attack."},
        {"CombatBadStats", "Not skilled enough for that attack."},
        {"CombatTooInjured", "Too badly hurt to attack."},
        {"CombatTooClose", "Too close for that weapon."},
    };
}

TextEntries combatPronounTexts()
{
    // Three groups (Male, Female, Thing) with six forms each. Forms that share a word still need
    // their own keys: "her" serves as both Him and His in the female group, and "it" as both He
    // and Him for things, but the male words differ in each of those places.
    return {
        {"CombatSexMaleHe", "he"},     {"CombatSexMaleHim", "him"},        {"CombatSexMaleHimself", "himself"},
        {"CombatSexMaleHis", "his"},   {"CombatSexMaleOther1", "man"},     {"CombatSexMaleOther2", "fellow"},
        {"CombatSexFemaleHe", "she"},  {"CombatSexFemaleHim", "her"},      {"CombatSexFemaleHimself", "herself"},
        {"CombatSexFemaleHis", "her"}, {"CombatSexFemaleOther1", "woman"}, {"CombatSexFemaleOther2", "lady"},
        {"CombatSexThingHe", "it"},    {"CombatSexThingHim", "it"},        {"CombatSexThingHimself", "itself"},
        {"CombatSexThingHis", "its"},  {"CombatSexThingOther1", "thing"},  {"CombatSexThingOther2", "contraption"},
    };
}

namespace {

// The body parts of a physical type's eight locations (torso, head, eyes, right arm, left arm, groin, left leg,
// right leg) and the word for its whole body.
struct Body {
    // The position is the location number less one: index 0 is location 1, the torso, and index 7
    // is location 8, the right leg. The right arm comes before the left, but the left leg before
    // the right, so a new list must follow this order or injuries will be reported on the wrong
    // side.
    std::vector<std::string> parts;
    std::string whole;
};

// Chooses wording by physical type and always returns eight parts. They are lower-case nouns
// without an article, because the lines that use them supply their own words around them, as in
// "in the <location_string>".
Body bodyOf(const std::string& type)
{
    // rfind with position 0 can match only at the very start, so this is a prefix test:
    // "RobotHover" and "RobotTank" both pass without being listed. Vehicles, the turret and plain
    // objects are named in full.
    if (type.rfind("Robot", 0) == 0 || type == "GunTurret01" || type == "Tank" || type == "Runabout" ||
        type == "Scouter" || type == "APC" || type == "DuneBuggy" || type == "Object")
        return {{"chassis", "sensor head", "optics", "right manipulator", "left manipulator", "power core",
                 "left drive", "right drive"},
                "frame"};
    if (type == "Humanoid")
        return {{"torso", "head", "eyes", "right arm", "left arm", "groin", "left leg", "right leg"}, "body"};
    if (type == "Wasp" || type == "Cockroach" || type == "Glowtail")
        return {
            {"thorax", "head", "eyes", "right foreleg", "left foreleg", "abdomen", "left hind leg", "right hind leg"},
            "carapace"};
    // Whatever no earlier test matched is described as a four-legged animal, for example "Dog" or
    // "Komodo". A new type that is neither a robot nor a beast needs a branch of its own above
    // this line.
    return {{"flank", "head", "eyes", "right foreleg", "left foreleg", "belly", "left hind leg", "right hind leg"},
            "hide"};
}

// Appends without looking for an earlier entry of the same key, so the combat lines rely on their
// keys being distinct by construction.
void add(TextEntries& out, const std::string& key, const std::string& text)
{
    out.emplace_back(key, text);
}

// A key with numbered variants, K_1 .. K_n, and their count under K_Size.
void addVariants(TextEntries& out, const std::string& key, const std::vector<std::string>& texts)
{
    // Variants are numbered from 1, not 0. Three texts under "CombatHitTarget" become
    // CombatHitTarget_1 to CombatHitTarget_3, followed by CombatHitTarget_Size with the text "3".
    for (size_t i = 0; i < texts.size(); ++i)
        add(out, key + "_" + std::to_string(i + 1), texts[i]);
    // The count is taken from the list itself, so adding or removing a variant keeps the numbers
    // and the size in step.
    add(out, key + "_Size", std::to_string(texts.size()));
}

} // namespace

TextEntries combatLineTexts()
{
    TextEntries out;
    // Main lines. Hits go from the weakest variant to the strongest as the damage grows.
    addVariants(out, "CombatHitTarget",
                {"<attacker> grazes <target> for <amount_string>.", "<attacker> hits <target> for <amount_string>.",
                 "<attacker> hammers <target> for <amount_string>."});
    addVariants(out, "CombatHitTargetLocation",
                {"<attacker> hits <target> in the <location_string> for <amount_string>.",
                 "<attacker> strikes <target> in the <location_string> for <amount_string>."});
    addVariants(out, "CombatHitSelf",
                {"<attacker> nicks <sex1_himself> for <amount_string>.",
                 "<attacker> hurts <sex1_himself> for <amount_string>."});
    addVariants(out, "CombatHit", {"<attacker> hits for <amount_string>.", "<attacker> strikes for <amount_string>."});
    addVariants(out, "CombatCriticalHitTarget",
                {"<attacker> lands a critical hit on <target> for <amount_string>. <critical_string>",
                 "<attacker> critically wounds <target> for <amount_string>. <critical_string>"});
    addVariants(out, "CombatCriticalHitTargetLocation",
                {"<attacker> critically hits <target> in the <location_string> for <amount_string>. "
                 "<critical_string>",
                 "<attacker> finds the <location_string> of <target>: <amount_string>. <critical_string>"});
    // A line with a single wording still goes through addVariants and gets its _1 and _Size
    // entries, so all the main lines share one key layout.
    addVariants(out, "CombatCriticalHitSelf",
                {"<attacker> critically hurts <sex1_himself> for <amount_string>. <critical_string>"});
    addVariants(out, "CombatCriticalHitSelfLocation",
                {"<attacker> critically hurts <sex1_his> own <location_string> for <amount_string>. "
                 "<critical_string>"});
    addVariants(out, "CombatCriticalHit", {"<attacker> lands a critical hit for <amount_string>. <critical_string>"});
    addVariants(out, "CombatMissTarget", {"<attacker> misses <target>.", "<attacker> shoots wide of <target>."});
    addVariants(out, "CombatMissSelf", {"<attacker> misses <sex1_himself>."});
    addVariants(out, "CombatMiss", {"<attacker> misses.", "<attacker> hits nothing."});
    addVariants(out, "CombatCriticalMissTarget",
                {"<attacker> fumbles the attack on <target>. <critical_string>",
                 "<attacker> botches the attack on <target>. <critical_string>"});
    addVariants(out, "CombatCriticalMissSelf", {"<attacker> fumbles badly. <critical_string>"});
    addVariants(out, "CombatCriticalMiss", {"<attacker> fumbles the attack. <critical_string>"});

    // Amounts.
    add(out, "CombatAmountNoDamage", "no damage");
    // The singular has a text of its own, with the 1 written out. The amount texts are phrases
    // without a full stop, since they are set into sentences: "hits <target> for 1 point of
    // damage."
    add(out, "CombatAmountSingleDamage", "1 point of damage");
    add(out, "CombatAmountMultipleDamage", "<amount> points of damage");

    // Critical phrases.
    add(out, "CriticalHitMultiple", " and ");
    // The critical hit phrases have no closing full stop, so they can be joined by the " and "
    // above, whose spaces on both sides are part of the text. The critical miss phrases further
    // down are complete sentences with their own stop.
    add(out, "CriticalHitBypassArmour", "The blow goes straight past <sex1_his> armour");
    add(out, "CriticalHitDoubleDamage", "It does double damage");
    add(out, "CriticalHitKnockOver", "<sex1_he> is knocked down");
    add(out, "CriticalHitDropWeapon", "<sex1_he> drops <sex1_his> weapon");
    add(out, "CriticalHitKnockout", "<sex1_he> is knocked out");
    add(out, "CriticalHitWeaponDamage", "<sex1_his> weapon is damaged");
    add(out, "CriticalHitMegaDamage", "It is a devastating blow");
    add(out, "CriticalMissFumble", "<sex1_he> loses the rhythm of the attack.");
    add(out, "CriticalMissLoseAmmo", "<sex1_he> wastes <sex1_his> ammunition.");
    add(out, "CriticalMissDropAmmo", "<sex1_he> drops <sex1_his> ammunition.");
    add(out, "CriticalMissLoseAP", "<sex1_he> loses time.");
    add(out, "CriticalMissDropWeapon", "<sex1_he> drops <sex1_his> weapon.");
    add(out, "CriticalMissHitSelf", "<sex1_he> hits <sex1_himself> instead.");
    add(out, "CriticalMissWeaponDamage", "<sex1_his> weapon breaks.");
    add(out, "CriticalMissCriticalSelf", "<sex1_he> badly hurts <sex1_himself>.");

    // Per physical type: the body locations, the extra lines and the death lines.
    std::set<std::string> types;
    // Races with the same physical type collapse into one member of the set, so that type's keys
    // are written once. The set also makes the order alphabetical rather than that of the race
    // indices.
    for (int32_t race = 0; race < kyv::GameData::RaceCount; ++race)
        types.insert(kyv::gameData.getPhysicalType(race).toUtf8());
    // Each row is a key ending and its line. The ending is put after "Extra", the type and
    // "Death", so the Melt row gives "ExtraHumanoidDeathMelt" for a humanoid.
    const char* const deaths[][2] = {
        {"", "<person> is dead."},
        {"Death", "<person> falls dead."},
        {"Fallback", "<person> is thrown back, dead."},
        {"Fallforward", "<person> pitches forward, dead."},
        {"Explode", "<person> is blown apart."},
        {"Melt", "<person> melts away."},
        {"Riddled", "<person> is riddled with holes."},
        {"Cutinhalf", "<person> is cut in half."},
        {"Electrify", "<person> is fried by the current."},
        {"Fire", "<person> burns to death."},
        {"Bighole", "<person> is blown open."},
    };
    for (const std::string& type : types) {
        const Body body = bodyOf(type);
        for (size_t i = 0; i < body.parts.size(); ++i) {
            // The "0" is fixed text, which gives two-digit numbers as long as there are at most
            // nine parts: the eight parts of "Dog" become CombatLocationDog01 to
            // CombatLocationDog08.
            add(out, "CombatLocation" + type + "0" + std::to_string(i + 1), body.parts[i]);
            // Pads to two digits: index 0 gives "01", index 8 gives "09" and index 9 would give
            // "10".
            const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
            add(out, "Extra" + type + number, "<person>'s " + body.parts[i] + " is crippled.");
        }
        // Numbers 09 and 10 follow directly on the eight crippling lines of the same "Extra"
        // series. A ninth body part would produce the same key as this line, so the part lists
        // can't grow without moving these two.
        add(out, "Extra" + type + "09", "<person> takes <amount_string> more.");
        add(out, "Extra" + type + "10", "<person> takes <amount_string> more.");
        for (const auto& death : deaths)
            add(out, "Extra" + type + "Death" + death[0], death[1]);
    }

    // Pop-up words over the victim.
    add(out, "POPUP_dropWeapon", "Disarmed!");
    add(out, "POPUP_knockOut", "Knocked out!");
    add(out, "POPUP_stunned", "Stunned!");
    add(out, "POPUP_weaponDamage", "Weapon damaged!");
    add(out, "POPUP_injuryTorso", "Torso injured!");
    add(out, "POPUP_injuryHead", "Head injured!");
    add(out, "POPUP_injuryEyes", "Blinded!");
    add(out, "POPUP_injuryRightArm", "Right arm crippled!");
    add(out, "POPUP_injuryLeftArm", "Left arm crippled!");
    add(out, "POPUP_injuryGroin", "Groin injured!");
    add(out, "POPUP_injuryLeftLeg", "Left leg crippled!");
    add(out, "POPUP_injuryRightLeg", "Right leg crippled!");
    return out;
}

// The file argument picks which names are gathered. A name that matches no branch gives an empty
// list rather than an error.
TextEntries ruleWords(const std::string& file, const TextEntries& existing)
{
    // Starting the set with the existing keys is what keeps entries already present from being
    // written again. The comparison is on the key alone, so an existing text stands even where it
    // differs from the wording here.
    std::set<std::string> seen;
    for (const auto& entry : existing)
        seen.insert(entry.first);
    TextEntries out;
    if (file == "stat") {
        // Statistics go in before derived values, and both calls share the set, so a key found in
        // both lists appears once, among the statistics.
        addNames(out, seen, listOf(kyv::Stats::names));
        addNames(out, seen, listOf(kyv::Derived::names));
    } else if (file == "skill") {
        addNames(out, seen, listOf(kyv::Skills::names));
    } else if (file == "trait") {
        addNames(out, seen, listOf(kyv::Traits::names));
        addNames(out, seen, listOf(kyv::OTraits::names));
    } else if (file == "chems") {
        addNames(out, seen, listOf(kyv::Chems::names));
    } else if (file == "perk") {
        std::vector<std::string> perks;
        for (const kyv::PerkRecord& perk : kyv::perkTable)
            perks.emplace_back(perk.name);
        addNames(out, seen, perks);
    } else if (file == "race") {
        std::vector<std::string> races;
        // This takes the race type, not the physical type used for the combat lines. A race type
        // of "KYV" comes out as "Human" through the overrides, and races that share a type give
        // one entry.
        for (int32_t race = 0; race < kyv::GameData::RaceCount; ++race)
            races.push_back(narrow(kyv::gameData.getRaceType(race)));
        addNames(out, seen, races);
    } else if (file == "misc") {
        std::vector<std::string> ranks;
        for (int32_t rank = 0; rank < kyv::Tables::kRankCount; ++rank)
            ranks.push_back(narrow(kyv::Tables::rankName(rank)));
        addNames(out, seen, ranks);
        std::vector<std::string> titles;
        // Asks for the title of every whole reputation value from -1100 to 1100, 2201 calls in
        // all, so no band boundaries have to be repeated here. The many repeats are dropped by
        // addNames, leaving one entry per distinct title. A title given only outside this range
        // would be missed.
        for (int32_t reputation = -1100; reputation <= 1100; ++reputation)
            titles.push_back(narrow(kyv::Tables::reputationTitle(reputation)));
        addNames(out, seen, titles);
        // These keys are complete as they stand and take no "name_" prefix, so they bypass
        // addNames and wordFor. Living bodies and robots have parallel sets of five, running from
        // 0, unharmed, to 4, dead or wrecked.
        const char* const health[][2] = {
            {"healthStatus0", "Unhurt"},
            {"healthStatus1", "Wounded"},
            {"healthStatus2", "Badly wounded"},
            {"healthStatus3", "Near death"},
            {"healthStatus4", "Dead"},
            {"robothealthStatus0", "Intact"},
            {"robothealthStatus1", "Dented"},
            {"robothealthStatus2", "Badly damaged"},
            {"robothealthStatus3", "Barely working"},
            {"robothealthStatus4", "Wrecked"},
        };
        // The same test as in addNames, repeated because these rows are added directly: a health
        // text already present in the given entries is left alone.
        for (const auto& [key, text] : health)
            if (seen.insert(key).second)
                out.emplace_back(key, text);
    }
    return out;
}

} // namespace kyvcontent
