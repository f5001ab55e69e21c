/*
 * Checks that a logged text is dropped while it is among the last five kept, and that kept texts
 * reach the window sink.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/LogMessage.h"

using halcyx::WideString;

namespace {
std::vector<WideString> g_window;
void windowSink(const WideString& text)
{
    g_window.push_back(text);
}
} // namespace

TEST(LogMessage, RepeatsOfTheLastFiveTextsAreDropped)
{
    kyv::clearLogHistory();
    g_window.clear();
    kyv::setLogWindowSink(windowSink);
    EXPECT_TRUE(kyv::logMessage(WideString("a")));
    EXPECT_FALSE(kyv::logMessage(WideString("a")));
    for (const char* t : {"b", "c", "d", "e"})
        EXPECT_TRUE(kyv::logMessage(WideString(t)));
    EXPECT_FALSE(kyv::logMessage(WideString("a"))); // still among the last five
    EXPECT_TRUE(kyv::logMessage(WideString("f")));  // pushes "a" out
    EXPECT_TRUE(kyv::logMessage(WideString("a")));  // new again
    // a, b, c, d, e, f and the second a make seven; the two dropped repeats never reached the
    // sink.
    EXPECT_EQ(g_window.size(), 7u);
    kyv::setLogWindowSink(nullptr);
}
