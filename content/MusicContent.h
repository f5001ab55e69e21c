#pragma once
// The music of the end screens, synthesised here from note lists: a dirge
// for a fallen squad, an unresolved piece for a failed mission and a fanfare
// for a victory (core/music/battle). The names the game asks for end in
// ".MP3"; the files hold 16-bit PCM in a WAV container, which the music
// stream recognises by its content.
#include "content/Generator.h"

namespace kyvcontent {

// The three end-screen pieces of core/music/battle.
int generateMusic(const GeneratorContext& context);

} // namespace kyvcontent
