#pragma once
// The pick list of perks: the perks of the table that a character can take
// now by the perk rules (or every perk with a key when asked), sorted by key; the picked
// perk's key goes into the caller's string.
#include <cstdint>
#include <vector>

#include "game/widgets/WPickList.h"

namespace kyv {

class Attributes;

class WPickPerk : public WPickList {
public:
    // A perk picker offering what the rules allow the block (the character without equipment and
    // drug effects) at the level; the result string belongs to the caller.
    WPickPerk(halcyx::WWindow* parent, halcyx::WideString* result, const Attributes& block, int32_t level,
              bool showAll);
    // The perks of the table the rules allow the block at the level (every named perk with showAll), by index.
    static std::vector<int32_t> offered(const Attributes& block, int32_t level, bool showAll);
    ~WPickPerk() override;

    // Stores the key into the caller's string.
    void picked(const halcyx::WideString& key) override;

private:
    halcyx::WideString* result_ = nullptr;
};

} // namespace kyv
