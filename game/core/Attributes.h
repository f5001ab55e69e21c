#pragma once
// A character's attribute block: the seven attribute records, whether the
// block is a temporary effect when applied to an actor, and the levels
// gained since the last perk. Characters, item effects and modifiers are
// stored, copied and streamed in this unit.
#include <cstdint>

#include "game/core/Chems.h"
#include "game/core/Derived.h"
#include "game/core/OTraits.h"
#include "game/core/Perks.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/core/Traits.h"
#include "game/entity/stream/EntityStreamStruct.h"

namespace halcyx {
class BIStream;
class BOStream;
class WideString;
} // namespace halcyx

namespace kyv {

class Attributes : public EntityStreamStruct {
public:
    // The version of the "<attribs>" block written.
    static constexpr int32_t BlockVersion = 3;
    // Bytes of the raw form (writeAttributes).
    static constexpr int32_t RawBytes = 792;

    // Every record zero, a temporary effect, no levels since a perk.
    Attributes() = default;

    // Copies the flag, every record and the level count.
    void assign(const Attributes& other);
    // Adds an amount to the named value of Stats, Skills, Traits, Derived or Chems
    // (the first that knows it); warns and changes nothing for any other name.
    void changeAttribute(const halcyx::WideString& name, int32_t amount);
    // Becomes the effective block of a base block: the starting values, race bonuses and trait effects added.
    void deriveBase(const Attributes& source);
    // Becomes the final block: effective plus modifiers, statistics limited by race
    // (unless ignoreRaceLimits) and every derived value and skill worked out.
    void deriveFinal(const Attributes& effective, const Attributes& modifiers, bool ignoreRaceLimits);
    // The character's value in points: its race's weight plus a share of its experience.
    int32_t pointValue() const;

    // Writes the "<attribs>" block (version 3).
    void writeBinary(halcyx::BOStream& out) const;
    // Reads an "<attribs>" block of version 1 to BlockVersion. Nothing at the end of the stream
    // (true); false with the block unchanged for another tag or version, or a short block.
    bool readBinary(halcyx::BIStream& in);

    // Group "Attributes": "Temporary Effect", "levSincePerk", "Binary", then the seven
    // records as nested structures in the sheet and print passes (never in binary ones).
    void describeProperties(EntityStream& stream) override;
    // The extra record of the property stream: the "<attribs>" block (a refused block fails the stream).
    void writeExtra(halcyx::BOStream& out) override;
    void readExtra(halcyx::BIStream& in) override;

    uint8_t temporaryEffect = 1; // 1: applied to the modifiers block, 0: to the base block
    Stats stats;
    Traits traits;
    Derived derived;
    Skills skills;
    OTraits otraits;
    Perks perks;
    Chems chems;
    int32_t levSincePerk = 0; // levels gained since the last perk was earned
    int32_t sequence = 0;     // the Sequence statistic that orders combat turns; the actor derives it (not stored)
};

// Writes the raw form: i32 1, then the eight value arrays of the "<attribs>" block (792 bytes).
void writeAttributes(halcyx::BOStream& out, const Attributes& block);
// Reads the raw form (the leading integer ignored); false with the block unchanged when short.
bool readAttributes(halcyx::BIStream& in, Attributes& block);

} // namespace kyv
