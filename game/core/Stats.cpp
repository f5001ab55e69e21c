/*
 * Names the seven primary statistics, combines sets of them and moves them through text, byte and
 * entity streams. Each of these forms follows index order, strength first and luck last, so
 * reordering the names or values changes what stored data means.
 */
#include "game/core/Stats.h"

#include "game/core/AttributeArithmetic.h"
#include "game/core/AttributeProperties.h"
#include "game/core/TextSeparator.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/text/TIStream.h"

namespace kyv {

namespace {

const char* const statNames[Stats::Count] = {"strength",     "perception", "endurance", "charisma",
                                             "intelligence", "agility",    "luck"};

} // namespace

const NameList Stats::names(statNames, Stats::Count);

int32_t Stats::indexOf(const halcyx::WideString& name)
{
    return names.indexOf(name);
}

int32_t Stats::valueByName(const halcyx::WideString& name) const
{
    const int32_t i = indexOf(name);
    return i < 0 ? 0 : values[i];
}

void Stats::addScaled(const Stats& other, float factor)
{
    addScaledValues(values, other.values, Count, factor, 1.0f);
}

void Stats::subtractScaled(const Stats& other, float factor)
{
    addScaledValues(values, other.values, Count, factor, -1.0f);
}

void Stats::subtractClamped(const Stats& a, const Stats& b)
{
    // Negative inputs count as 0, yet the result may be negative: 5 and -3 give 5, while -2 and 4
    // give -4.
    for (int32_t i = 0; i < Count; ++i) {
        const int32_t x = a.values[i] > 0 ? a.values[i] : 0;
        const int32_t y = b.values[i] > 0 ? b.values[i] : 0;
        values[i] = x - y; // both non-negative: no overflow
    }
}

bool Stats::isNonNegative() const
{
    for (int32_t v : values) {
        if (v < 0)
            return false;
    }
    return true;
}

void Stats::readText(halcyx::TIStream& in)
{
    expectSeparator(in, '{');
    // The first value is read outside the loop because commas stand only between values: seven
    // numbers, six commas.
    in.readInt(values[0]);
    for (int32_t i = 1; i < Count; ++i) {
        expectSeparator(in, ',');
        in.readInt(values[i]);
    }
    expectSeparator(in, '}');
}

void Stats::writeBytes(halcyx::BOStream& out) const
{
    // The cast keeps the low 8 bits, so 300 goes out as 44.
    for (int32_t v : values)
        out.writeByte(static_cast<uint8_t>(v));
}

bool Stats::readBytes(halcyx::BIStream& in)
{
    // Read into a local array first, so a stream that fails partway leaves the current values
    // untouched.
    int32_t read[Count] = {};
    for (int32_t& v : read)
        v = in.readByte();
    if (in.failed())
        return false;
    for (int32_t i = 0; i < Count; ++i)
        values[i] = read[i];
    return true;
}

void Stats::describeProperties(EntityStream& stream)
{
    stream.group("Stats");
    for (int32_t i = 0; i < Count; ++i)
        stream.intProperty(statNames[i], values[i], 0, attributeProperties::kindInt, attributeProperties::flags);
}

} // namespace kyv
