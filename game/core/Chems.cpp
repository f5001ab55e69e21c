/*
 * Gives the chem values their names, name lookup, scaled addition and subtraction, and a property
 * listing, with one name table serving both lookup and listing.
 */
#include "game/core/Chems.h"

#include "game/core/AttributeArithmetic.h"
#include "game/core/AttributeProperties.h"
#include "game/entity/stream/EntityStream.h"

namespace kyv {

namespace {

// Entry i names values[i], so the order must follow Index. The same strings are the property
// names, so renaming one also changes the listing.
const char* const chemNames[Chems::Count] = {
    "bulkorAddiction", "afterburnerAddiction",   "focusinAddiction", "frenzolAddiction", "purgolAddiction",
    "voodooAddiction", "fizzquakeColaAddiction", "boozeAddiction",   "withdrawal",       "drunk"};

} // namespace

const NameList Chems::names(chemNames, Chems::Count);

int32_t Chems::indexOf(const halcyx::WideString& name)
{
    return names.indexOf(name);
}

void Chems::addScaled(const Chems& other, float factor)
{
    addScaledValues(values, other.values, Count, factor, 1.0f);
}

void Chems::subtractScaled(const Chems& other, float factor)
{
    // The last argument is the sign, 1 in addScaled and -1 here.
    addScaledValues(values, other.values, Count, factor, -1.0f);
}

void Chems::describeProperties(EntityStream& stream)
{
    stream.group("Chems");
    for (int32_t i = 0; i < Count; ++i)
        stream.intProperty(chemNames[i], values[i], 0, attributeProperties::kindInt, attributeProperties::flags);
}

} // namespace kyv
