#pragma once
// The game's entry function.
#include <vector>

#include "halcyx/string/WideString.h"

namespace kyv {

// Builds the game application, parses the options, runs init, run and uninit.
// An engine exception is reported through the warning and then the fatal channel.
void main(std::vector<halcyx::WideString>& arguments);

} // namespace kyv
