/*
 * Splits a file into lines while streaming it through a fixed buffer; the pending text outlives
 * each read, so a line may span two of them.
 */
#include "common/TextLines.h"

#include <string>

#include "halcyx/file/FileManager.h"

namespace kyv {

void readTextLines(const halcyx::WideString& path, std::vector<halcyx::WideString>& lines)
{
    constexpr std::size_t longestLine = 254;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        return;
    std::string line;
    auto finish = [&] {
        if (!line.empty())
            lines.push_back(halcyx::WideString(line.c_str(), static_cast<uint32_t>(line.size())));
        line.clear();
    };
    char buffer[4096];
    for (;;) {
        const int32_t got = file->read(buffer, static_cast<int32_t>(sizeof buffer));
        if (got <= 0)
            break;
        for (int32_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                // A CR right after 254 characters starts a new line, which this empties again, so
                // no extra entry appears.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                finish();
                continue;
            }
            // Checked before the append: 254 characters stay one entry, while 300 give entries of
            // 254 and 46.
            if (line.size() == longestLine)
                finish();
            line += c;
        }
    }
    finish();
}

} // namespace kyv
