#pragma once
// The vehicles' content: the body, turret, controls and dust pictures, the
// engine, tyre, tread, crash and death sounds of every vehicle sound word,
// and the templates of a tank with its turret, a buggy and a car.
#include <string>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

int generateVehicleSprites(const GeneratorContext& context);
int generateVehicleSounds(const GeneratorContext& context);
int generateVehicleTemplates(const GeneratorContext& context);
std::vector<std::string> vehicleSpriteFiles();
std::vector<std::string> vehicleSoundNames();
std::vector<std::string> vehicleTemplateFiles();

} // namespace kyvcontent
