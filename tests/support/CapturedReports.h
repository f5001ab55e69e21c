#pragma once
// A report sink that keeps the text of every report, for tests that check
// what was reported.
#include <string>

namespace testsupport {

// The text of the reports since the test cleared it.
inline std::string g_reports;

// The sink: appends the report's text.
inline void captureReport(const char* text)
{
    g_reports += text;
}

} // namespace testsupport
