/*
 * Keeps the run's log lines in memory, drops a line that recently appeared, passes new ones to the
 * open log window and writes them all out on request.
 */
#include "common/LogList.h"

#include <algorithm>
#include <string>

#include "common/WLog.h"
#include "halcyx/file/FileManager.h"

namespace kyv {

std::vector<halcyx::WideString> logList;

namespace {
constexpr std::size_t repeatWindow = 5;
} // namespace

bool addLogLine(const halcyx::WideString& text)
{
    // With only two lines kept, two are looked at, so the index below never runs past the front.
    const std::size_t looked = std::min(repeatWindow, logList.size());
    for (std::size_t i = 1; i <= looked; ++i) {
        if (logList[logList.size() - i] == text)
            return false;
    }
    logList.push_back(text);
    if (openLogWindow)
        openLogWindow->addLine(text);
    return true;
}

void writeLogFile()
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(halcyx::WideString("kyv_log.txt"), halcyx::openWrite);
    if (!file)
        return;
    for (const halcyx::WideString& line : logList) {
        if (line.isEmpty())
            continue;
        std::string bytes = line.toUtf8();
        // "abc" with its own LF becomes "abc" with CR LF, not a line followed by a blank one.
        if (!bytes.empty() && bytes.back() == '\n')
            bytes.pop_back();
        bytes += "\r\n";
        file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
}

} // namespace kyv
