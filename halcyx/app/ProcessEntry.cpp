#include "halcyx/app/ProcessEntry.h"

#include "halcyx/file/DebugStream.h"
#include "halcyx/file/Win32DebugStream.h"

#include "platform/Process.h"
#include "platform/SingleInstanceLock.h"

namespace halcyx {

std::vector<WideString>& argumentVector()
{
    static std::vector<WideString> arguments;
    return arguments;
}

std::vector<WideString> splitCommandLine(const char* commandLine)
{
    std::vector<WideString> words;
    words.push_back(WideString("exeName"));
    const char* p = commandLine ? commandLine : "";
    // Only the blank separates: tabs and quotes belong to the words.
    while (*p) {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        const char* start = p;
        while (*p && *p != ' ')
            ++p;
        words.push_back(WideString(start, static_cast<int32_t>(p - start)));
    }
    words.push_back(WideString());
    return words;
}

std::vector<WideString> argumentsFromArgv(int argc, const char* const* argv)
{
    std::vector<WideString> words;
    words.reserve(static_cast<std::size_t>(argc > 0 ? argc : 0) + 1);
    words.push_back(WideString("exeName"));
    for (int i = 1; i < argc; ++i)
        words.push_back(WideString::fromUtf8(argv[i]));
    words.push_back(WideString());
    return words;
}

namespace {

void runEntry(std::vector<WideString> arguments, GameEntry entry, LogMessageHook log, ErrorBox box)
{
    std::vector<WideString>& vector = argumentVector();
    vector = std::move(arguments);
    installReportHandlers(log, box);
    setDebugStream(makeRef<Win32DebugStream>().get());
    // The game's log lives no longer than its entry: a warning raised after
    // the entry returns (static destruction among them) must not reach it.
    struct LogHookRemover {
        ErrorBox box;
        ~LogHookRemover() { installReportHandlers(nullptr, box); }
    } remover{box};
    entry(vector);
    vector.clear();
}

} // namespace

int processMain(int argc, const char* const* argv, GameEntry entry, LogMessageHook log, ErrorBox box)
{
    platform::SingleInstanceLock instance;
    // Another copy running: leave at once. A lock that cannot be made at all
    // (no writable runtime folder) does not keep the game from starting.
    if (instance.acquire(productTitle) == platform::SingleInstanceLock::Result::busy)
        return 0;
    // From here on a termination request is a quit request: the game ends at
    // its next poll, even when the request comes during start-up.
    platform::installQuitSignals();
    runEntry(argumentsFromArgv(argc, argv), entry, log, box);
    return 0;
}

int consoleMain(int argc, const char* const* argv, GameEntry entry, LogMessageHook log, ErrorBox box)
{
    std::vector<WideString> words;
    for (int i = 0; i < argc; ++i)
        words.push_back(WideString::fromUtf8(argv[i]));
    words.push_back(WideString());
    runEntry(std::move(words), entry, log, box);
    return 0;
}

} // namespace halcyx
