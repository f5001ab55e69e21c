#pragma once
// The error reporter: a fatal and a warning channel, each a handler and a
// line format. The handlers write their lines to a text sink (standard
// output until the process entry hands it the debug stream) and the fatal
// one shows its line in a box that the process entry hands in too.
#include <cstdint>

namespace halcyx {

class WideString;

// Handler of a channel: receives the formatted line, returns a code.
using ReportHandler = int32_t (*)(const char* line);

// One channel of the reporter.
struct ReportChannel {
    ReportHandler handler = nullptr;
    const char* lineFormat = ""; // printf format taking file, line, message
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
int32_t reportErrorAt(ReportChannel& channel, const char* sourceFile, long line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The game's log hook: false when the text repeats a recent one.
using LogMessageHook = bool (*)(const WideString& text);
// Where the handlers write their lines.
using ReportSink = void (*)(const char* text);
// Shows a fatal report to the user and waits; false when it cannot be shown.
using ErrorBox = bool (*)(const char* caption, const char* text);

// Sets the default handlers and line formats (runs at static initialisation).
void installDefaultHandlers();
// Installs the program's fatal and warning handlers with the game's log and
// the box the fatal handler shows (either may be null).
void installReportHandlers(LogMessageHook log = nullptr, ErrorBox box = nullptr);

// Replaces where the handlers write (null: standard output).
void setReportSink(ReportSink sink);
// Writes a text where the handlers write.
void writeReportText(const char* text);

} // namespace halcyx

// Report with the calling source file and line ("halcyx/area/File.cpp(12): ...").
#define HX_WARNING(...) ::halcyx::reportErrorAt(::halcyx::warningChannel, __FILE__, __LINE__, __VA_ARGS__)
#define HX_FATAL(...) ::halcyx::reportErrorAt(::halcyx::fatalChannel, __FILE__, __LINE__, __VA_ARGS__)
