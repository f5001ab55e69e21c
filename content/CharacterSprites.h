#pragma once
// The sprites actors are drawn with: one file for every path the character
// sprite naming rules can produce (characters, critters and robots), each
// holding the animation sequences the actor's posture code, movement and
// attacks ask for, in eight directions, with step distances, fire, hook and
// sound-cue entries; and the blood pools a dying actor leaves
// (sprites/impactfx/BloodPools.spr). Three figures (person, critter,
// robot) are painted once each and imported with the engine's
// animation importer; every file then gets its own colours by a change of
// its palette. Everything is staged for the core sprite archive.
#include "content/Generator.h"

namespace kyvcontent {

// Stages the character and blood-pool sprites; 0 on success.
int generateCharacterSprites(const GeneratorContext& context);

} // namespace kyvcontent
