#include "game/entity/BrainBody.h"

namespace kyv {

BrainBody::~BrainBody() = default;

} // namespace kyv
