#pragma once
// The four attribute blocks an actor keeps in a row: what it is (base), base
// with the starting values and the trait and perk rules (effective), what
// temporary effects add (modifiers) and what the rules read (final). Changes
// go to the base or modifiers block; effective and final are computed.
#include <cstdint>

#include "game/core/Attributes.h"

namespace halcyx {
class WideString;
}

namespace kyv {

class ActorAttributes {
public:
    // Four fresh blocks.
    ActorAttributes() = default;

    // effective = deriveBase(base), final = deriveFinal(effective, modifiers); after every change of the base block.
    void recompute();
    // final = deriveFinal(effective, modifiers) only; after a change of the modifiers block.
    void recomputeFinal();
    // Adds experience to the base block and applies every level gained; true when one was.
    bool addExperience(int32_t amount);
    // Sets the base block's race index and race flag from a race name.
    void setRace(const halcyx::WideString& name);
    // Turns the base block into a new character of a race (the caller recomputes).
    void initForRace(const halcyx::WideString& name);
    // setRace, then derives both computed blocks, with or without the race limits.
    void changeRace(const halcyx::WideString& name, bool ignoreRaceLimits);
    // Buys points of a skill band by band into the base block; returns the points not spent.
    int32_t spendSkillPoints(int32_t skill, int32_t points);

    Attributes base;      // the actor's own ("Attributes" in its property list)
    Attributes effective; // computed
    Attributes modifiers; // the sum of active temporary effects ("Modifiers")
    Attributes final;     // computed; what the rules read
};

} // namespace kyv
