#pragma once
// The default key bindings of the in-game window (core/keys.cfg): key
// strings, with "<alt>", "<ctrl>" and "<shift>" in front as held, bound to
// action names, and the key help (core/locale/gui/help.txt) listing them.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the key-binding file and the key help; 0 on success.
int generateKeyBindings(const GeneratorContext& context);

} // namespace kyvcontent
