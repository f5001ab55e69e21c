#include "game/widgets/WPickPerk.h"

#include <vector>

#include "common/Language.h"
#include "game/core/PerkTable.h"
#include "game/core/Perks.h"

namespace kyv {

using namespace halcyx;

WPickPerk::WPickPerk(WWindow* parent, WideString* result, const Perks& perks, int32_t level, bool showAll)
    : WPickList(parent, language.text(WideString("char_pickPerk"))), result_(result)
{
    std::vector<WideString> keys;
    for (int32_t index = 0; index < kPerkCount; ++index) {
        const WideString key(perkTable[static_cast<size_t>(index)].name);
        if (!key.isEmpty() && (showAll || perks.isAvailable(index, level)))
            keys.push_back(key);
    }
    fill(keys, true);
}

WPickPerk::~WPickPerk() = default;

void WPickPerk::picked(const WideString& key)
{
    if (result_)
        *result_ = key;
}

} // namespace kyv
