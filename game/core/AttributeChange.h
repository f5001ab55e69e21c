#pragma once
// One packed character change: the type in bits 0-7, the statistic, trait,
// skill or perk index in bits 8-15 and an unsigned 16-bit amount in bits
// 16-31. Character creation and levelling are lists of these.
#include <cstdint>

namespace kyv {

// The type byte of a change.
enum AttributeChangeType : int32_t {
    raceChange = 0,
    nameChange = 1,
    ageChange = 2,
    sexChange = 3,
    displayNameChange = 4,
    hairTintChange = 5,
    skinTintChange = 6,
    teamTintChange = 7,
    statsChange = 8,
    traitChange = 9,
    tagChange = 10,
    experienceLow = 11,
    experienceHigh = 12,
    perkChange = 13,
    skillPointsChange = 14,
};

// The packed value of a change.
constexpr uint32_t packAttributeChange(int32_t type, int32_t index, int32_t amount)
{
    return static_cast<uint32_t>(amount) << 16 | (static_cast<uint32_t>(index) & 0xffu) << 8 |
        (static_cast<uint32_t>(type) & 0xffu);
}

struct AttributeChange {
    uint32_t packed = 0;

    // A change from its three fields.
    static constexpr AttributeChange make(int32_t type, int32_t index, int32_t amount)
    {
        return AttributeChange{packAttributeChange(type, index, amount)};
    }
    // The type byte.
    constexpr int32_t type() const { return static_cast<int32_t>(packed & 0xffu); }
    // The index byte.
    constexpr int32_t index() const { return static_cast<int32_t>(packed >> 8 & 0xffu); }
    // The unsigned 16-bit amount.
    constexpr int32_t amount() const { return static_cast<int32_t>(packed >> 16); }
    // Replaces the amount (kept modulo 65536).
    constexpr void setAmount(int32_t amount) { packed = packAttributeChange(type(), index(), amount); }

    friend constexpr bool operator==(AttributeChange a, AttributeChange b) { return a.packed == b.packed; }
};

} // namespace kyv
