#include "halcyx/memory/ErrorReport.h"

#include <cstdarg>
#include <cstdio>

#include "halcyx/file/DebugFile.h"
#include "halcyx/file/File.h"
#include "halcyx/memory/Win32DebugStream.h"
#include "halcyx/string/WideString.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

namespace halcyx {

ReportChannel fatalChannel;
ReportChannel warningChannel;
ReportChannel* currentChannel = &warningChannel;

namespace {

File* g_debugStream = nullptr;
LogMessageHook g_logHook = nullptr;

// Releases the current debug stream at process exit.
struct DebugStreamRelease {
    ~DebugStreamRelease()
    {
        if (g_debugStream) {
            File* old = g_debugStream;
            g_debugStream = nullptr;
            old->release();
        }
    }
} g_debugStreamRelease;

int32_t reportThrough(ReportChannel& channel, const char* format, va_list args)
{
    char message[1000];
    std::vsnprintf(message, sizeof message, format, args);
    char line[1000];
    std::snprintf(line, sizeof line, channel.lineFormat, channel.sourceFile, channel.line, message);
    return channel.handler ? channel.handler(line) : 0;
}

void writeLine(const char* line)
{
    if (File* stream = debugStream())
        printToStream(stream, "%s", line);
}

int32_t defaultWarningHandler(const char* line)
{
    writeLine(line);
    return 0;
}

// Before the process entry installs its own handler. Ends the process with a
// failure code: a fatal error must never look like a clean exit.
int32_t defaultFatalHandler(const char* line)
{
    static bool ran = false;
    if (ran)
        return 1;
    ran = true;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    writeLine(line);
    platform::exitNow(3);
}

int32_t fatalErrorHandler(const char* line)
{
    static bool ran = false;
    if (ran)
        return 1;
    ran = true;
    writeLine(line);
    platform::showErrorBox("Error!", line);
    platform::abortProcess();
}

int32_t warningHandler(const char* line)
{
    if (!g_logHook || g_logHook(WideString(line)))
        writeLine(line);
    return 0;
}

// The default handlers are in place before any code of the process runs.
struct DefaultHandlersInstaller {
    DefaultHandlersInstaller() { installDefaultHandlers(); }
} g_defaultHandlers;

} // namespace

int32_t reportError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t result = reportThrough(*currentChannel, format, args);
    va_end(args);
    return result;
}

int32_t reportErrorAt(ReportChannel& channel, const char* sourceFile, long line, const char* format, ...)
{
    currentChannel = &channel;
    channel.sourceFile = sourceFile;
    channel.line = line;
    va_list args;
    va_start(args, format);
    int32_t result = reportThrough(channel, format, args);
    va_end(args);
    return result;
}

void installDefaultHandlers()
{
    fatalChannel.handler = defaultFatalHandler;
    fatalChannel.lineFormat = "%s(%ld): **fatal error**: %s\n";
    warningChannel.handler = defaultWarningHandler;
    warningChannel.lineFormat = "%s(%ld): warning: %s\n";
}

void installReportHandlers(LogMessageHook log)
{
    g_logHook = log;
    fatalChannel.setHandler(fatalErrorHandler);
    warningChannel.setHandler(warningHandler);
    File* stream = new Win32DebugStream();
    setDebugStream(stream);
    stream->release();
}

File* debugStream()
{
    return g_debugStream ? g_debugStream : &debugFile();
}

void setDebugStream(File* file)
{
    if (file)
        file->retain();
    File* old = g_debugStream;
    g_debugStream = file;
    if (old)
        old->release();
}

} // namespace halcyx
