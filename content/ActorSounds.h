#pragma once
// The actors' own sounds (core/sound/game/*.wav) under the names the actor
// composes for the generated races and armours on the generated floors: the
// level-up chime, footsteps, rustles, voices, falls, body falls, get-ups,
// deaths and their overlays, creature movement and ricochets; and the light
// a glowing actor carries (entities/lights/lumwightLight.ent). Synthesised here.
#include <string>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// Writes the actor sounds and the glow light; 0 on success.
int generateActorSounds(const GeneratorContext& context);
// The sound names the generator writes, below "sound/game/", without ".wav".
std::vector<std::string> actorSoundNames();

} // namespace kyvcontent
