#pragma once
// The perk table compiled into the program: 111 records in a fixed order,
// the first 101 with a perk, the last 10 empty. A record's name is the
// perk's key, also the key of its texts behind "name_" and "desc_" in the
// rules text table. Perk operations take a record's index in this order.
// The character rules add the rest of each record (ranks, level,
// requirements); the pick lists read only the names.
#include <array>
#include <cstdint>

namespace kyv {

struct PerkRecord {
    // The perk's key; empty for the unused records.
    const char* name = "";
};

// The number of records.
inline constexpr int32_t kPerkCount = 111;

// The records, in table order.
extern const std::array<PerkRecord, kPerkCount> perkTable;

} // namespace kyv
