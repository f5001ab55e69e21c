#pragma once
// The multiplayer front end's content: the backings of the front screen, the
// lobby, the host box and the server options, the list icons (going up, a new
// file, the ready check, the lock and the running game), the ready box's
// images and sounds, and the tree of multiplayer missions under
// core/missions (among them "assault/uphill battle.mis", the lobby's default).
#include "content/Generator.h"

namespace kyvcontent {

// Writes the pictures and sounds of the multiplayer screens; 0 on success.
int generateLobbyArt(const GeneratorContext& context);
// Writes the multiplayer missions with their header pictures and texts; 0 on success.
int generateLobbyMissions(const GeneratorContext& context);

} // namespace kyvcontent
