/*
 * Resolves skill names to indexes, does arithmetic over all values and prices skill points by
 * band. The two name tables run parallel to the Index enum and to the value and tag arrays, so a
 * change of order has to be made in all of them. Access by name goes through indexOf(), and
 * skillCost() returns just the price that skillCostBand() finds.
 */
#include "game/core/Skills.h"

#include "game/core/AttributeArithmetic.h"
#include "game/core/AttributeProperties.h"
#include "game/entity/stream/EntityStream.h"

namespace kyv {

namespace {

const char* const skillNames[Skills::Count] = {"smallGuns", "bigGuns",  "energyWeapons", "unarmed", "meleeWeapons",
                                               "throwing",  "firstAid", "doctor",        "sneak",   "lockpick",
                                               "steal",     "traps",    "science",       "repair",  "pilot",
                                               "barter",    "gambling", "outdoorsman"};

// Entry i is "tg" plus skillNames[i]; describeProperties() pairs it with tags[i].
const char* const tagNames[Skills::Count] = {
    "tgsmallGuns", "tgbigGuns", "tgenergyWeapons", "tgunarmed",  "tgmeleeWeapons", "tgthrowing",
    "tgfirstAid",  "tgdoctor",  "tgsneak",         "tglockpick", "tgsteal",        "tgtraps",
    "tgscience",   "tgrepair",  "tgpilot",         "tgbarter",   "tggambling",     "tgoutdoorsman"};

// The skills a unit uses directly on something, in the order the skill buttons show them.
const char* const usableSkillNames[] = {"sneak",    "lockpick", "steal",   "traps",
                                        "firstAid", "doctor",   "science", "repair"};

} // namespace

// The name array is constant data, so it is ready before this object is constructed.
const NameList Skills::names(skillNames, Skills::Count);

halcyx::WideString Skills::usableSkillName(int32_t index)
{
    // The bounds match the eight table entries: -1 gives "sneak" and 12 gives "repair".
    const int32_t clamped = index < 0 ? 0 : index > 7 ? 7 : index;
    return halcyx::WideString(usableSkillNames[clamped]);
}

int32_t Skills::indexOf(const halcyx::WideString& name)
{
    return names.indexOf(name);
}

int32_t Skills::valueByName(const halcyx::WideString& name) const
{
    const int32_t i = indexOf(name);
    return i < 0 ? 0 : values[i];
}

void Skills::setByName(const halcyx::WideString& name, int32_t value)
{
    const int32_t i = indexOf(name);
    if (i >= 0)
        values[i] = value;
}

void Skills::addScaled(const Skills& other, float factor)
{
    addScaledValues(values, other.values, Count, factor, 1.0f);
}

void Skills::subtractScaled(const Skills& other, float factor)
{
    // The final -1.0f is the only difference from addScaled().
    addScaledValues(values, other.values, Count, factor, -1.0f);
}

void Skills::addToAll(int32_t amount)
{
    for (int32_t& v : values)
        v = saturatingAdd(v, amount);
}

Skills::CostBand Skills::skillCostBand(int32_t value)
{
    // Upper ends (exclusive) of the bands and their prices; 300 and above cannot be bought.
    static constexpr int32_t bandEnds[6] = {100, 125, 150, 175, 200, 300};
    static constexpr int32_t prices[6] = {1, 2, 3, 4, 5, 6};
    // The first end above the value decides: 110 costs 2 with 15 points left before 125, and 100
    // already belongs to the second band. Negative values fall into the first band, where the
    // saturating sum keeps the distance from overflowing for very low ones.
    for (int32_t i = 0; i < 6; ++i) {
        if (value < bandEnds[i])
            return CostBand{prices[i], saturatingAdd(bandEnds[i], -static_cast<int64_t>(value))};
    }
    return CostBand{1000, 0};
}

int32_t Skills::skillCost(int32_t value)
{
    return skillCostBand(value).price;
}

void Skills::describeProperties(EntityStream& stream)
{
    using namespace attributeProperties;
    stream.group("Skills");
    for (int32_t i = 0; i < Count; ++i)
        stream.intProperty(skillNames[i], values[i], 0, kindInt, flags);
    stream.group("Tag Skills");
    for (int32_t i = 0; i < Count; ++i)
        flagProperty(stream, tagNames[i], tags[i]);
}

} // namespace kyv
