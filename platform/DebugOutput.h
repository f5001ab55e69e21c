#pragma once
// The debugger output of the process: standard error, or a sink set by tests.

namespace platform {

using DebugOutputSink = void (*)(const char* text);

// Writes one terminated text to the debugger output.
void debugOutput(const char* text);
// Replaces where the debugger output goes (null restores standard error).
void setDebugOutputSink(DebugOutputSink sink);

} // namespace platform
