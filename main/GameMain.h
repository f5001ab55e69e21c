#pragma once
// The game's entry function and its command line.
#include <vector>

#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"

namespace kyv {

// The text reported (fatally) for an unknown one-letter option.
extern const char* const usageText;

// Builds the game application, parses the options, runs init, run and
// uninit, then empties the current folder. An engine exception is reported
// through the warning and then the fatal channel.
void gameMain(std::vector<halcyx::WideString>& arguments);
// Sets the start-up flags from every element of the argument vector.
void parseOptions(const std::vector<halcyx::WideString>& arguments);
// Handles the one-letter forms of one argument; an unknown letter reports the usage text fatally.
void parseShortOptions(const halcyx::String& argument);

} // namespace kyv
