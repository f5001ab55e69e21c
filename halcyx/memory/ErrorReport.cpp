/*
 * Turns a report into one line of text and passes it to the handler of a channel. A report is
 * formatted twice, first the caller's message and then the line around it, and the handler decides
 * whether to write, show or end the process. The channels and the current-channel pointer are
 * shared by the whole process, as are the sink, log hook and box. Default handlers are installed
 * during static initialisation, and the program's own handlers replace them later.
 */
#include "halcyx/memory/ErrorReport.h"

#include <cstdarg>
#include <cstdio>

#include "halcyx/string/WideString.h"
#include "platform/Process.h"

namespace halcyx {

ReportChannel fatalChannel;
ReportChannel warningChannel;
// A reportError made before any reportErrorAt counts as a warning.
ReportChannel* currentChannel = &warningChannel;

namespace {

ReportSink g_sink = nullptr;
LogMessageHook g_logHook = nullptr;
ErrorBox g_errorBox = nullptr;

int32_t reportThrough(ReportChannel& channel, const char* format, va_list args)
{
    char message[1000];
    std::vsnprintf(message, sizeof message, format, args);
    char line[1000];
    std::snprintf(line, sizeof line, channel.lineFormat, channel.sourceFile, channel.line, message);
    return channel.handler ? channel.handler(line) : 0;
}

int32_t defaultWarningHandler(const char* line)
{
    writeReportText(line);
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
    // Without buffering, the line does not depend on a flush when the process ends.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    writeReportText(line);
    platform::exitNow(3);
}

int32_t fatalErrorHandler(const char* line)
{
    // A fatal report raised while the first is being handled, for example from inside the box,
    // returns 1 here instead of starting over.
    static bool ran = false;
    if (ran)
        return 1;
    ran = true;
    // Written before the box, which waits for the user, so the text is out even while the box is
    // open.
    writeReportText(line);
    if (g_errorBox)
        g_errorBox("Error!", line);
    platform::abortProcess();
}

int32_t warningHandler(const char* line)
{
    // Without a hook every warning is written; with one, a false answer suppresses the line.
    if (!g_logHook || g_logHook(WideString(line)))
        writeReportText(line);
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
    // The line carries the file and line last stored in the channel, since this call brings none
    // of its own.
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

void installReportHandlers(LogMessageHook log, ErrorBox box)
{
    // The hooks are stored before the handlers that read them are switched in. The line formats
    // stay as they were.
    g_logHook = log;
    g_errorBox = box;
    fatalChannel.setHandler(fatalErrorHandler);
    warningChannel.setHandler(warningHandler);
}

void setReportSink(ReportSink sink)
{
    g_sink = sink;
}

void writeReportText(const char* text)
{
    if (g_sink)
        g_sink(text);
    else
        std::fputs(text, stdout);
}

} // namespace halcyx
