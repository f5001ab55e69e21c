/*
 * Defines the start-up globals; sound begins enabled and both strings begin empty.
 */
#include "common/StartupFlags.h"

namespace kyv {

bool soundEnabled = true;
halcyx::WideString modPath;
halcyx::WideString replayName;

} // namespace kyv
