/*
 * Holds the flags' starting state: no picture requested, leader male.
 */
#include "common/EndScreenRequest.h"

namespace kyv {

bool showDeathScreen = false;
bool showFailScreen = false;
bool showWinScreen = false;
bool leaderIsMale = true;

} // namespace kyv
