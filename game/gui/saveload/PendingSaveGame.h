#pragma once
// The saved game chosen in a game (its load screen or quick load) that the
// front end loads once the game has ended.
#include "halcyx/string/WideString.h"

namespace kyv {

// Path of a saved game that the next returnToFrontEnd loads at once (empty: none).
extern halcyx::WideString pendingSaveGame;

} // namespace kyv
