/*
 * Passes each log text on to the window sink, if one is set, unless it equals one of the last five
 * texts held in a ring.
 */
#include "common/LogMessage.h"

#include <array>

namespace kyv {

namespace {
constexpr std::size_t historySize = 5;
std::array<halcyx::WideString, historySize> g_history;
std::size_t g_next = 0;
std::size_t g_count = 0;
LogWindowSink g_sink = nullptr;
} // namespace

bool logMessage(const halcyx::WideString& text)
{
    for (std::size_t i = 0; i < g_count; ++i) {
        if (g_history[i] == text)
            return false;
    }
    g_history[g_next] = text;
    // After slot 4 comes slot 0, so the sixth text replaces the oldest one.
    g_next = (g_next + 1) % historySize;
    if (g_count < historySize)
        ++g_count;
    if (g_sink)
        g_sink(text);
    return true;
}

void setLogWindowSink(LogWindowSink sink)
{
    g_sink = sink;
}

void clearLogHistory()
{
    for (auto& text : g_history)
        text = halcyx::WideString();
    g_next = 0;
    g_count = 0;
}

} // namespace kyv
