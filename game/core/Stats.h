#pragma once
// The seven primary statistics of a character, addressed by index or by
// name ("strength" ... "luck").
#include <cstdint>

#include "game/core/NameList.h"
#include "game/entity/stream/EntityStreamStruct.h"

namespace halcyx {
class TIStream;
class WideString;
} // namespace halcyx

namespace kyv {

class Stats : public EntityStreamStruct {
public:
    // Indexes of the values.
    enum Index : int32_t { Strength, Perception, Endurance, Charisma, Intelligence, Agility, Luck, Count };

    // The value names in index order.
    static const NameList names;

    // Every value 0.
    Stats() = default;

    // The value at an index (0-6).
    int32_t value(int32_t index) const { return values[index]; }
    // The index of a name (exact), -1 when it is not a statistic.
    static int32_t indexOf(const halcyx::WideString& name);
    // The value of a name, 0 when it is not a statistic.
    int32_t valueByName(const halcyx::WideString& name) const;
    // Adds other x factor to every value (the sum in float, truncated toward zero).
    void addScaled(const Stats& other, float factor);
    // Subtracts other x factor from every value the same way.
    void subtractScaled(const Stats& other, float factor);
    // Every value becomes max(a, 0) - max(b, 0).
    void subtractClamped(const Stats& a, const Stats& b);
    // True when no value is below 0.
    bool isNonNegative() const;
    // Reads the text form "{v,v,v,v,v,v,v}"; a wrong separator is put back and fails the stream.
    void readText(halcyx::TIStream& in);
    // Writes the values as seven unsigned bytes (0..255 survive).
    void writeBytes(halcyx::BOStream& out) const;
    // Reads seven unsigned bytes; false (values unchanged) when they are not all there.
    bool readBytes(halcyx::BIStream& in);

    // Group "Stats", one integer per value.
    void describeProperties(EntityStream& stream) override;

    int32_t values[Count] = {};
};

} // namespace kyv
