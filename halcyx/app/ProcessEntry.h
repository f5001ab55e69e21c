#pragma once
// Process start: single instance, the argument vector, the report handlers
// and the debug stream, then the game's entry function.
#include <vector>

#include "halcyx/memory/ErrorReport.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

// The game's entry function; receives the argument vector.
using GameEntry = void (*)(std::vector<WideString>& arguments);

// The product title; names the single-instance lock.
inline constexpr const char* productTitle = "Cindermarch Skirmark";

// The process-wide argument vector handed to the game's entry.
std::vector<WideString>& argumentVector();

// Splits a command line at blanks only (no quoting): "exeName", the words, "".
std::vector<WideString> splitCommandLine(const char* commandLine);
// Builds the vector from argv: "exeName", argv[1..] (UTF-8), "".
std::vector<WideString> argumentsFromArgv(int argc, const char* const* argv);

// The program entry: returns 0 at once when another copy runs; otherwise
// installs the report handlers (with the game's log and the box that shows a
// fatal report) and a Win32DebugStream as the debug stream, calls the game's
// entry and tidies up: the game's log hook is taken out when the entry
// returns. Returns 0.
int processMain(int argc, const char* const* argv, GameEntry entry, LogMessageHook log, ErrorBox box = nullptr);
// Console-style entry: the program name is argv[0]; no single-instance test.
int consoleMain(int argc, const char* const* argv, GameEntry entry, LogMessageHook log, ErrorBox box = nullptr);

} // namespace halcyx
