/*
 * Describes the record to a stream, naming the group before the property.
 */
#include "game/entity/TestClass.h"

#include "game/entity/stream/EntityStream.h"

namespace kyv {

void TestClass::describeProperties(EntityStream& stream)
{
    stream.group("struct");
    // The default 13 repeats the member's initialiser; change both together.
    stream.intProperty("test", test, 13, 3, 2);
}

} // namespace kyv
