#pragma once
// The end screen a finished mission asks for: set by the trigger action that
// ends a mission and by the in-game window's automatic mission end; read
// after the game by the front end (single player) and the game client
// (multiplayer) to choose the picture, then cleared.

namespace kyv {

// The next end screen shows the death, failure or victory picture.
extern bool showDeathScreen;
extern bool showFailScreen;
extern bool showWinScreen;
// The squad's leader is male (chooses the failure picture).
extern bool leaderIsMale;

} // namespace kyv
