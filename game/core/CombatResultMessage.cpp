/*
 * Tells why an attack could not be made. display turns the failure flags of the stored check into
 * a key through failureKey, swaps the key for its text in the reason table, puts in the pronouns
 * of the entity, and then posts the whole list for that entity.
 */
#include "game/core/CombatResultMessage.h"

#include "game/core/CombatText.h"
#include "game/core/MessageWorld.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr halcyx::Color32 white = halcyx::Color32::rgb(255, 255, 255);
constexpr int32_t actionLevel = 1;

// The keys of the failure flags, lowest bit first.
const char* const failureKeys[AttackCheck::FlagCount] = {
    "CombatFailIsBlocked", "CombatFailIsDead",    "CombatBadWeapon",       "CombatFailBadAmmo",
    "CombatFailBadRange",  "CombatFailBadTarget", "CombatFailBadSequence", "CombatFailBadAP",
    "CombatBadStats",      "CombatTooInjured",    "CombatTooClose",
};

} // namespace

WideString CombatResultMessage::failureKey(uint16_t failureFlags)
{
    // Goes up from bit 0, so the order of the keys is their priority: 0x0006 has bits 1 and 2 set
    // and gives CombatFailIsDead. Bits from FlagCount upwards are not looked at.
    for (int32_t bit = 0; bit < AttackCheck::FlagCount; ++bit) {
        if ((failureFlags & (1u << bit)) != 0)
            return WideString(failureKeys[bit]);
    }
    return WideString();
}

void CombatResultMessage::display(std::vector<WideString>& lines)
{
    if (check_.failureFlags == 0)
        return;
    MessageWorld& world = MessageWorld::current();
    WideString text = failureKey(check_.failureFlags);
    if (text.isEmpty())
        world.printMessage(WideString("Error missing message for CombatResultMessage"));
    lookupCombatText(world.reasonTable(), text, -1.0f);
    applySexPronouns(entity_, EntityHandle(), text);
    lines.push_back(text);
    for (const WideString& line : lines) {
        if (line.find(WideString("<")) >= 0)
            world.debugMessage(entity_, WideString("Error, didnt replace tokens in string."));
        world.postUnitMessage(entity_, line, actionLevel, white);
    }
}

} // namespace kyv
