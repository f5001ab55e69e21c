#pragma once
// The log list: the texts of every warning of the run, kept in memory for the
// log window, and its writing into "kyv_log.txt".
#include <vector>

#include "halcyx/string/WideString.h"

namespace kyv {

// Every line kept, oldest first; lines are never removed.
extern std::vector<halcyx::WideString> logList;

// Keeps the line unless it equals one of the last five (letter case
// counting); shows it in the open log window. True when it was kept.
bool addLogLine(const halcyx::WideString& text);
// Writes the non-empty lines into "kyv_log.txt", each without its own
// trailing LF and followed by CR LF; nothing when the file does not open.
void writeLogFile();

} // namespace kyv
