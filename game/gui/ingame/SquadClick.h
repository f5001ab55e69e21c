#pragma once
// What a click on a squad button or on a HUD portrait does to the member it
// stands for: applies a pending skill or item to it, selects it, or centres
// the view on it; a right click while a skill or item is pending only ends
// the targeting.
#include <cstdint>
#include <functional>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Entity;

// Applies a usable skill of the selection to a target: the world view's skill
// order, given the click's modifier word; true when an order went out.
using SquadSkillOrder =
    std::function<bool(EntityHandle target, halcyx::KeyModifiers modifiers, const halcyx::WideString& skill)>;

// Sets the skill order of squad clicks (unset: a skill click only ends the targeting).
void setSquadSkillOrder(SquadSkillOrder order);
// Whether a use of the actor's item runs: the modifier word's bit 11, else in smart run mode standing and not sneaking (or silent running).
bool squadUseRuns(Entity& actor, halcyx::KeyModifiers modifiers);
// The click logic for the member of a squad slot (the slot is not used); nothing outside a mission.
void clickSquadMember(int32_t slot, EntityHandle member, uint8_t button, halcyx::KeyModifiers modifiers);

} // namespace kyv
