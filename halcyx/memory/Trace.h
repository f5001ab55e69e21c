#pragma once
// Trace hook: an empty function; the texts handed to it are only markers.

namespace halcyx {

// Receives a trace text and does nothing with it.
inline void traceMessage(const char*)
{
}

} // namespace halcyx
