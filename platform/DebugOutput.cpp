/*
 * Passes each text to the installed sink, or to standard error while none is set.
 */
#include "platform/DebugOutput.h"

#include <cstdio>

namespace platform {

namespace {
DebugOutputSink g_sink = nullptr;
}

void debugOutput(const char* text)
{
    if (g_sink) {
        g_sink(text);
        return;
    }
    std::fputs(text, stderr);
}

void setDebugOutputSink(DebugOutputSink sink)
{
    g_sink = sink;
}

} // namespace platform
