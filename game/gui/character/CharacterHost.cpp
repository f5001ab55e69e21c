/*
 * Defines the shared host pointer, null until a window registers itself.
 */
#include "game/gui/character/CharacterHost.h"

namespace kyv {

CharacterHost* CharacterHost::current = nullptr;

} // namespace kyv
