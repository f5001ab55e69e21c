/*
 * Gives names to a fixed array of integer attributes and works on it by index, by name or as a
 * whole. One name table serves both the look-up and the stream properties, so its order ties each
 * name to its slot in values and must change together with the indices.
 */
#include "game/core/Derived.h"

#include "game/core/AttributeArithmetic.h"
#include "game/core/AttributeProperties.h"
#include "game/entity/stream/EntityStream.h"

namespace kyv {

namespace {

const char* const derivedNames[Derived::Count] = {
    "maxHitPoints",   "maxCarryWeight",   "maxActionPoints", "radiationResist", "poisonResist", "armorClass",
    "criticalChance", "fallover",         "normalThresh",    "energyThresh",    "fireThresh",   "gasThresh",
    "explodeThresh",  "electricalThresh", "normalResist",    "energyResist",    "fireResist",   "gasResist",
    "explodeResist",  "electricalResist", "camoflage",       "healRate",        "meleeDamage",  "bonusDamage",
    "skillPerLevel",  "levelsPerPerk"};

} // namespace

const NameList Derived::names(derivedNames, Derived::Count);

int32_t Derived::indexOf(const halcyx::WideString& name)
{
    return names.indexOf(name);
}

int32_t Derived::valueByName(const halcyx::WideString& name) const
{
    // An unknown name gives 0, which the caller cannot tell from a stored 0; indexOf shows the
    // difference with a negative result.
    const int32_t i = indexOf(name);
    return i < 0 ? 0 : values[i];
}

void Derived::addScaled(const Derived& other, float factor)
{
    addScaledValues(values, other.values, Count, factor, 1.0f);
}

void Derived::subtractScaled(const Derived& other, float factor)
{
    addScaledValues(values, other.values, Count, factor, -1.0f);
}

void Derived::describeProperties(EntityStream& stream)
{
    stream.group("Derived");
    for (int32_t i = 0; i < Count; ++i)
        stream.intProperty(derivedNames[i], values[i], 0, attributeProperties::kindInt, attributeProperties::flags);
}

} // namespace kyv
