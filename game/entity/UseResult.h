#pragma once
// The reply of the interaction operations (use, skills, the inventory
// operations): a Reason. Entity::defaultUseResult gives the neutral reply.
#include "game/core/Reason.h"

namespace kyv {

using UseResult = Reason;

} // namespace kyv
