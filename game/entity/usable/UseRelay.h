#pragma once
// A switch passing its use on to its tag-mates. While one lives, the
// entities it reaches may take the switch named as their second handle for
// a real relay (no reach test, no key); a switch named by any other use is
// only a handle. A switch reached while a relay is under way does not relay
// again, so switches that share a tag never call each other without end.
#include "game/entity/handle/EntityHandle.h"

namespace kyv {

class UseRelay {
public:
    // Marks the switch's relay as under way until the object goes.
    explicit UseRelay(EntityHandle source);
    UseRelay(const UseRelay&) = delete;
    UseRelay& operator=(const UseRelay&) = delete;
    // Ends the relay (an outer one, if any, is under way again).
    ~UseRelay();

    // True while some switch relays its use.
    static bool isUnderWay();
    // True when the handle names the switch whose relay is under way.
    static bool isRelayFrom(EntityHandle second);

private:
    EntityHandle previous_;
    static EntityHandle current_;
};

} // namespace kyv
