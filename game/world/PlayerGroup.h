#pragma once
// One hot-key group of a player: the units in it, and one flag per squad
// member in squad order, the form in which the group is stored.
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class PlayerGroup {
public:
    // Version of the "<Group Header>" record written.
    static constexpr int32_t RecordVersion = 3;

    // An empty group.
    PlayerGroup() = default;

    // True when the unit is in the group.
    bool contains(EntityHandle unit) const;
    // Empties both the units and the flags.
    void clear();

    // Writes the "<Group Header>" record over the squad: one byte per member,
    // 1 when it is alive and in the group, else 0 (stale members write 0).
    bool write(halcyx::BOStream& out, const std::vector<EntityHandle>& members) const;
    // Reads a "<Group Header>" record: the units are emptied and the flags are
    // kept for the squad's next preparation; false on another tag or a stream
    // error, or when the count exceeds what the file can hold.
    bool read(halcyx::BIStream& in);

    std::vector<EntityHandle> handles; // the units of the group
    std::vector<uint8_t> flags;        // per squad position: member belongs to the group
};

} // namespace kyv
