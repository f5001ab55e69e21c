#pragma once
// A character's addictions, withdrawal and drunkenness, addressed by index
// or by name ("bulkorAddiction" ... "drunk").
#include <cstdint>

#include "game/core/NameList.h"
#include "game/entity/stream/EntityStreamStruct.h"

namespace halcyx {
class WideString;
}

namespace kyv {

class Chems : public EntityStreamStruct {
public:
    // Indexes of the values.
    enum Index : int32_t {
        BulkorAddiction,
        AfterburnerAddiction,
        FocusinAddiction,
        FrenzolAddiction,
        PurgolAddiction,
        VoodooAddiction,
        FizzquakeColaAddiction,
        BoozeAddiction,
        Withdrawal,
        Drunk,
        Count
    };

    // The value names in index order.
    static const NameList names;

    // Every value 0.
    Chems() = default;

    // The value at an index (0-9).
    int32_t value(int32_t index) const { return values[index]; }
    // The index of a name (exact), -1 when it is not a chem value.
    static int32_t indexOf(const halcyx::WideString& name);
    // Adds other x factor to every value (the sum in float, truncated toward zero).
    void addScaled(const Chems& other, float factor);
    // Subtracts other x factor from every value the same way.
    void subtractScaled(const Chems& other, float factor);

    // Group "Chems", one integer per value.
    void describeProperties(EntityStream& stream) override;

    int32_t values[Count] = {};
};

} // namespace kyv
