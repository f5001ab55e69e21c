#pragma once
// A named box of world space drawn by the mission designer; triggers, the
// AI and the player quantities ask whether an entity or a position is in it.
// The inside flag turns the question round ("not at" the zone). The name
// "Anywhere" stands for the whole map.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class WorldZone {
public:
    // True when the zone is named "Anywhere": no position or containment test applies.
    bool isAnywhere() const;
    // With the inside flag, whether min <= p < max on every axis; without it, the opposite.
    bool containsPosition(const halcyx::Vector3& position) const;
    // With the inside flag, whether the entity's map box (in world units) overlaps the zone strictly;
    // without it, the opposite. A stale handle asks about the null entity.
    bool containsEntity(EntityHandle entity) const;

    halcyx::Vector3 minimum;                   // lower corner, world units
    halcyx::Vector3 maximum{1.0f, 1.0f, 1.0f}; // upper corner, world units
    halcyx::Vector3 colour{1.0f, 1.0f, 0.0f};  // the editor's drawing colour
    halcyx::WideString name{"New Zone"};
    uint8_t soundZone = 0; // serves the ambient sounds
    uint8_t inside = 1;    // 1: "at" the zone, 0: "not at"
};

} // namespace kyv
