#pragma once
// The sounds of the weapons (core/sound/game/...): each weapon's attack
// sound per firing mode, its reload and empty-magazine clicks, the punches
// and kicks of an empty hand, the impact of every weapon on flesh, leather,
// metal and power armour (in three variants, and for bursts), and the
// explosions of the explosives, under the names the actor and the combat
// effects compose. Synthesised here.
#include <string>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// Writes the weapon sounds; 0 on success.
int generateItemSounds(const GeneratorContext& context);
// The sound names the generator writes, below "sound/game/", without ".wav".
std::vector<std::string> itemSoundNames();

} // namespace kyvcontent
