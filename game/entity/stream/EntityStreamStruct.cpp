/*
 * Supplies empty default hooks for property records, so a derived record overrides just the ones
 * it needs.
 */
#include "game/entity/stream/EntityStreamStruct.h"

namespace kyv {

EntityStreamStruct::~EntityStreamStruct() = default;

void EntityStreamStruct::describeProperties(EntityStream&)
{
}

void EntityStreamStruct::writeExtra(halcyx::BOStream&)
{
}

void EntityStreamStruct::readExtra(halcyx::BIStream&)
{
}

} // namespace kyv
