#pragma once
// The error reporter: a fatal and a warning channel, each a handler and a
// line format, plus the process-wide debug stream.
#include <cstdint>

namespace halcyx {

class File;
class WideString;

// Handler of a channel: receives the formatted line, returns a code.
using ReportHandler = int32_t (*)(const char* line);

// One channel of the reporter.
struct ReportChannel {
    ReportHandler handler = nullptr;
    const char* lineFormat = "";   // printf format taking file, line, message
    const char* sourceFile = "";
    long line = 0;

    // Replaces the channel's handler.
    void setHandler(ReportHandler h) { handler = h; }
};

extern ReportChannel fatalChannel;    // "%s(%ld): **fatal error**: %s\n"
extern ReportChannel warningChannel;  // "%s(%ld): warning: %s\n"
extern ReportChannel* currentChannel; // the channel the next report uses

// Formats a report through the current channel; returns its handler's result or 0.
int32_t reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Stores file and line into the channel, selects it and reports through it.
int32_t reportErrorAt(ReportChannel& channel, const char* sourceFile, long line,
                      const char* format, ...) __attribute__((format(printf, 4, 5)));

// The game's log hook: false when the text repeats a recent one.
using LogMessageHook = bool (*)(const WideString& text);

// Sets the default handlers and line formats (runs at static initialisation).
void installDefaultHandlers();
// Installs the program's fatal and warning handlers and a new debugger stream.
void installReportHandlers(LogMessageHook log = nullptr);

// The current debug stream (starts as debugFile, standard output).
File* debugStream();
// Replaces the debug stream: retains the new one, releases the old one.
void setDebugStream(File* file);

} // namespace halcyx

// Report with the calling source file and line ("halcyx/area/File.cpp(12): ...").
#define HX_WARNING(...) ::halcyx::reportErrorAt(::halcyx::warningChannel, __FILE__, __LINE__, __VA_ARGS__)
#define HX_FATAL(...) ::halcyx::reportErrorAt(::halcyx::fatalChannel, __FILE__, __LINE__, __VA_ARGS__)
