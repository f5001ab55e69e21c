/*
 * Offers perks in a pick list and copies the chosen key to the caller's string, which must outlive
 * the dialog. The constructor turns the indices from offered into perk names, and these serve as
 * the list's keys.
 */
#include "game/widgets/WPickPerk.h"

#include <vector>

#include "common/Language.h"
#include "game/core/PerkTable.h"
#include "game/core/Attributes.h"

namespace kyv {

using namespace halcyx;

WPickPerk::WPickPerk(WWindow* parent, WideString* result, const Attributes& block, int32_t level, bool showAll)
    : WPickList(parent, language.text(WideString("char_pickPerk"))), result_(result)
{
    std::vector<WideString> keys;
    for (int32_t index : offered(block, level, showAll))
        keys.emplace_back(perkTable[static_cast<size_t>(index)].name);
    fill(keys, true);
}

std::vector<int32_t> WPickPerk::offered(const Attributes& block, int32_t level, bool showAll)
{
    std::vector<int32_t> indices;
    for (int32_t index = 0; index < kPerkCount; ++index) {
        // A table slot with an empty name has no key to list, so it is skipped even with showAll.
        if (perkTable[static_cast<size_t>(index)].name[0] == '\0')
            continue;
        if (showAll || isPerkAvailable(block, index, level))
            indices.push_back(index);
    }
    return indices;
}

WPickPerk::~WPickPerk() = default;

void WPickPerk::picked(const WideString& key)
{
    // Cancelling does not come through here, so the caller's string then keeps its value.
    if (result_)
        *result_ = key;
}

} // namespace kyv
