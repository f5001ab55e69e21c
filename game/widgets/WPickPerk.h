#pragma once
// The pick list of perks: the perks of the table that a character can take
// now (or every perk with a key when asked), sorted by key; the picked
// perk's key goes into the caller's string.
#include <cstdint>

#include "game/widgets/WPickList.h"

namespace kyv {

class Perks;

class WPickPerk : public WPickList {
public:
    // A perk picker for the character's perk block at the level; the result string belongs to the caller.
    WPickPerk(halcyx::WWindow* parent, halcyx::WideString* result, const Perks& perks, int32_t level, bool showAll);
    ~WPickPerk() override;

    // Stores the key into the caller's string.
    void picked(const halcyx::WideString& key) override;

private:
    halcyx::WideString* result_ = nullptr;
};

} // namespace kyv
