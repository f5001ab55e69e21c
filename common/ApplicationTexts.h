#pragma once
// The application texts the title screen shows: empty until start-up fills them.
#include "halcyx/string/WideString.h"

namespace kyv {

// The game's title (the gui text of "title").
extern halcyx::WideString applicationTitle;
// The notice line (the gui text of "copyright").
extern halcyx::WideString applicationNotice;
// The build's version, "v1.0".
extern halcyx::WideString applicationVersion;
// The build's date, "Dec 13 2026".
extern halcyx::WideString applicationDate;

// The build texts start-up copies into the version and the date.
inline constexpr const char* buildVersion = "v1.0";
inline constexpr const char* buildDate = "Dec 13 2026";

} // namespace kyv
