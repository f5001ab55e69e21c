/*
 * Defines the one shared path variable, which starts out empty.
 */
#include "game/gui/saveload/PendingSaveGame.h"

namespace kyv {

halcyx::WideString pendingSaveGame;

} // namespace kyv
