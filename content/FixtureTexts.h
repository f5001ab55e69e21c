#pragma once
// The reason texts of the doors, switches, alarms and containers: the
// floating word ("ent_" + key) and the log line ("log_" + key) of every key
// their replies carry, for the reason table.
#include <string>
#include <utility>
#include <vector>

namespace kyvcontent {

// The "ent_" and "log_" texts of the fixtures' reply keys.
std::vector<std::pair<std::string, std::string>> fixtureReasonTexts();
// The fixtures' reply keys, without the prefixes.
std::vector<std::string> fixtureReasonKeys();

} // namespace kyvcontent
