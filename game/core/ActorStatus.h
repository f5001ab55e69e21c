#pragma once
// The changing condition of a living thing: hit points, bandaging, action
// points, radiation, poison and overdose, and the level-gained flag; checked
// against the final attribute block after every change.
#include <cstdint>
#include <vector>

#include "game/entity/stream/EntityStreamStruct.h"

namespace halcyx {
class BIStream;
class BOStream;
class WideString;
} // namespace halcyx

namespace kyv {

class Attributes;

class ActorStatus : public EntityStreamStruct {
public:
    // Bytes of the binary form (writeActorStatus).
    static constexpr int32_t FormBytes = 33;
    // The highest bandage level and radiation level.
    static constexpr int32_t MaxBandageLevel = 3;
    static constexpr int32_t MaxRadLevel = 5;

    // Every value 0, the flag clear.
    ActorStatus() = default;

    // Empties the list and appends the eight value names in index order.
    static void valueNames(std::vector<halcyx::WideString>& list);
    // The named value as an integer ("actionPoints" truncated toward zero); 0 for another name.
    int32_t valueByName(const halcyx::WideString& name) const;
    // Adds an amount to the named value ("actionPoints" as a float addition); nothing for another name.
    void addByName(const halcyx::WideString& name, int32_t amount);
    // Holds the values within the limits of the final block.
    void clampToLimits(const Attributes& finalBlock);

    // Group "ActorStatus": the values but "overdosePoints", then "goneUpLevel".
    void describeProperties(EntityStream& stream) override;

    int32_t hitPoints = 0;
    int32_t bandageLevel = 0; // 0..3
    float actionPoints = 0.0f;
    int32_t radPoints = 0;
    int32_t radLevel = 0; // at most 5
    int32_t poisonPoints = 0;
    int32_t poisonLevel = 0;
    int32_t overdosePoints = 0; // not below 0
    uint8_t goneUpLevel = 0;    // a level was gained and not yet acknowledged
};

// Writes the 33-byte form: version 1, the values but "overdosePoints", the flag.
void writeActorStatus(halcyx::BOStream& out, const ActorStatus& status);
// Reads the 33-byte form (version ignored); false with the status unchanged when short.
bool readActorStatus(halcyx::BIStream& in, ActorStatus& status);

} // namespace kyv
