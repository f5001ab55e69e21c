#pragma once
// A named box of world space drawn by the mission designer: trigger scripts,
// the AI, the player quantities and the ambient sounds ask whether an entity
// stands in it, by its name. Stored as the "<world_zone>" record.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class WorldZone {
public:
    // Version of the "<world_zone>" record written.
    static constexpr int32_t RecordVersion = 2;

    // A box of one world unit from the map projection's origin, yellow, named "New Zone".
    WorldZone();

    // Reads one record, then orders each axis; false on another tag (nothing
    // changed) or a stream error.
    bool read(halcyx::BIStream& in);
    // Writes one record; false when the stream failed.
    bool write(halcyx::BOStream& out) const;
    // Whether the entity's box overlaps the zone (strictly), or with `inside` 0 whether it does not.
    bool containsEntity(EntityHandle handle) const;
    // True when the zone is named "Anywhere": no position or containment test applies.
    bool isAnywhere() const;
    // With `inside`, whether min <= p < max on every axis; with `inside` 0, the opposite.
    bool containsPosition(const halcyx::Vector3& position) const;

    halcyx::Vector3 minimum;    // lower corner, world units
    halcyx::Vector3 maximum;    // upper corner, world units
    halcyx::ColorVector colour; // the editor's colour
    halcyx::WideString name;    // what look-ups compare
    uint8_t soundZone = 0;      // serves the ambient sounds
    uint8_t inside = 1;         // sense of containsEntity; not stored
};

} // namespace kyv
