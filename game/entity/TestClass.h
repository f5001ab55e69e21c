#pragma once
// The nested record of the property-exercising class: a group and one int.
#include <cstdint>

#include "game/entity/stream/EntityStreamStruct.h"

namespace kyv {

class TestClass : public EntityStreamStruct {
public:
    int32_t test = 13;

    // Lists the group "struct" and the int "test" (default 13).
    void describeProperties(EntityStream& stream) override;
};

} // namespace kyv
