/*
 * Compares two item list entries, label text first and then both numbers.
 */
#include "game/entity/stream/ParamChoice.h"

namespace kyv {

bool ParamChoice::differs(const ParamChoice& other) const
{
    return label.compare(other.label) != 0 || first != other.first || second != other.second;
}

} // namespace kyv
