/*
 * Keeps a character's flags as bytes whose index is shared by the Index enum and a constant name
 * list. The look-ups by name go through indexOf and then read or write the byte at that position.
 * An unknown name gives -1 and never reaches flags.
 */
#include "game/core/OTraits.h"

#include "game/core/AttributeProperties.h"
#include "game/entity/stream/EntityStream.h"

namespace kyv {

namespace {

// Must stay in the order of Index, since a name's position here is the index of its flag.
const char* const otraitNames[OTraits::Count] = {
    "fastMetabolism", "bruiser",        "smallFrame",    "oneHander",        "finesse",
    "kamikaze",       "heavyHanded",    "fastShot",      "bloodyMess",       "jinxed",
    "goodNatured",    "chemReliant",    "chemResistant", "nightPerson",      "skilled",
    "gifted",         "lumwight",       "techWizard",    "fearTheReaper",    "vatSkin",
    "hamFisted",      "domesticated",   "rabid",         "tightNuts",        "targetingComputer",
    "betaSoftware",   "empShielding",   "Human",         "Sallowkin",        "Hulker",
    "RobotHumanoid",  "Hornmaw",        "Dog",           "doAdrenalineRush", "doLastStand",
    "doHthEvade",     "doTipsyBrawler", "doNightPerson"};

} // namespace

const NameList OTraits::names(otraitNames, OTraits::Count);

int32_t OTraits::indexOf(const halcyx::WideString& name)
{
    return names.indexOf(name);
}

int32_t OTraits::valueByName(const halcyx::WideString& name) const
{
    const int32_t i = indexOf(name);
    return i < 0 ? 0 : flags[i];
}

void OTraits::setByName(const halcyx::WideString& name, int32_t value)
{
    const int32_t i = indexOf(name);
    // The value is cut to its low byte, so 256 is stored as 0.
    if (i >= 0)
        flags[i] = static_cast<uint8_t>(value);
}

int32_t OTraits::traitsAvailable() const
{
    int32_t set = 0;
    // Flags from Human on are left out; three traits set give 2 - 3 = -1.
    for (int32_t i = 0; i < OptionalCount; ++i) {
        if (flags[i] != 0)
            ++set;
    }
    return MaxOptional - set;
}

void OTraits::describeProperties(EntityStream& stream)
{
    stream.group("Optional Traits");
    for (int32_t i = 0; i < Count; ++i)
        attributeProperties::flagProperty(stream, otraitNames[i], flags[i]);
}

} // namespace kyv
