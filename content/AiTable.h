#pragma once
// The AI table (core/tables/aitable.txt): the natures a computer unit may
// have, its ten demeanours, the game events the code raises, the resting
// desire of each demeanour and the weights of each demeanour per event and
// per nature.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the AI table; 0 on success.
int generateAiTable(const GeneratorContext& context);

} // namespace kyvcontent
