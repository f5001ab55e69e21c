#pragma once
// The localised text tables, English texts of our own: the nine tables read
// with the sentinel test (core/locale/gui and core/locale/game), each holding
// "sentinel" = "!" and the keys the game reads from it so far; and, read
// without that test, the rules terms (core/locale/game/misc.txt) and the
// error tables (core/locale/errors/generic.txt, network.txt and game.txt). The same tables in
// UTF-16 with the Chinese texts where they differ go to core/locale_zh.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the text tables; 0 on success.
int generateTextTables(const GeneratorContext& context);

} // namespace kyvcontent
