#pragma once
// The music, synthesised here from note lists: the end screens' dirge for a
// fallen squad, unresolved piece for a failed mission and fanfare for a
// victory (core/music/battle); the demo mission's two calm tracks and two
// overlays (core/music/mission); the world map's two tracks (core/music/gui);
// and the nine kinds of battle music with their closing stings
// (core/music/battle). The names the game asks for end in
// ".MP3"; the files hold 16-bit PCM in a WAV container, which the music
// stream recognises by its content.
#include "content/Generator.h"

namespace kyvcontent {

// Every piece below core/music.
int generateMusic(const GeneratorContext& context);

} // namespace kyvcontent
