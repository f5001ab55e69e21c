/*
 * Maps perk names to ranks through the shared table index. valueByName asks indexOf for the index
 * and reads ranks there, while describeProperties walks the same indexes to stream the ranks under
 * the table's names. The ranks and the table have the same length, so an index into one fits the
 * other.
 */
#include "game/core/Perks.h"

#include <array>
#include <cstring>

#include "game/core/AttributeProperties.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/string/WideString.h"

namespace kyv {

int32_t Perks::indexOf(const halcyx::WideString& name)
{
    // The names' lengths, so that only names of the asked length are compared.
    static const std::array<uint32_t, Count> lengths = [] {
        // Filled on the first call and kept, which works because the table is constant.
        std::array<uint32_t, Count> out{};
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<uint32_t>(std::strlen(perkTable[i].name));
        return out;
    }();
    for (int32_t i = 0; i < Count; ++i) {
        if (lengths[static_cast<std::size_t>(i)] != name.length())
            continue;
        const char* perk = perkTable[static_cast<std::size_t>(i)].name;
        uint32_t at = 0;
        // The cast through unsigned char keeps bytes above 127 from being sign-extended.
        while (perk[at] != 0 && at < name.length() &&
               name[at] == static_cast<char16_t>(static_cast<unsigned char>(perk[at])))
            ++at;
        if (perk[at] == 0 && at == name.length())
            return i;
    }
    return -1;
}

int32_t Perks::valueByName(const halcyx::WideString& name) const
{
    const int32_t i = indexOf(name);
    // A known perk without a rank gives 0 too; indexOf tells the two apart.
    return i < 0 ? 0 : ranks[i];
}

bool Perks::isAvailable(int32_t, int32_t) const
{
    // The rules' requirement test (ranks, level, skills, statistics, races) plugs in here.
    return false;
}

void Perks::describeProperties(EntityStream& stream)
{
    stream.group("Perks");
    // The unused records are streamed as well, so the group has one entry per table record.
    for (int32_t i = 0; i < Count; ++i)
        stream.intProperty(perkTable[static_cast<std::size_t>(i)].name, ranks[i], 0, attributeProperties::kindInt,
                           attributeProperties::flags);
}

} // namespace kyv
