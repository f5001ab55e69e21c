// Feeds arbitrary text to kyvtool's command script reader: the read ends,
// either with a line's error or with every command read, each due at a tick
// from 0 to 1000000 and named by the line it came from, in rising line order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kyvtool/CommandScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<kyvtool::ScriptCommand> script;
    const std::string error = kyvtool::readCommandScript(text, script);
    if (!error.empty() && error.rfind("line ", 0) != 0)
        __builtin_trap();
    long line = 0;
    for (const kyvtool::ScriptCommand& entry : script) {
        if (entry.tick < 0 || entry.tick > 1000000 || entry.line <= line)
            __builtin_trap();
        line = entry.line;
    }
    return 0;
}
