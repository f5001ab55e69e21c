/*
 * Defines the read flags, which start false until a read sets them.
 */
#include "game/entity/stream/EntityReadFlags.h"

namespace kyv {

bool EntityReadFlags::templateReload = false;
bool EntityReadFlags::legacyEntityFormat = false;
bool EntityReadFlags::cloning = false;
bool EntityReadFlags::savedGame = false;

} // namespace kyv
