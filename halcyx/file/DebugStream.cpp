/*
 * Keeps one retained reference to the current debug stream, falls back to debugFile while none is
 * set, and switches the error reporter's sink along with it.
 */
#include "halcyx/file/DebugStream.h"

#include "halcyx/file/DebugFile.h"
#include "halcyx/file/File.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

File* g_debugStream = nullptr;

// Releases the current debug stream at process exit.
struct DebugStreamRelease {
    ~DebugStreamRelease()
    {
        if (g_debugStream) {
            File* old = g_debugStream;
            g_debugStream = nullptr;
            setReportSink(nullptr);
            old->release();
        }
    }
} g_debugStreamRelease;

void writeToDebugStream(const char* text)
{
    printToStream(debugStream(), "%s", text);
}

} // namespace

File* debugStream()
{
    return g_debugStream ? g_debugStream : &debugFile();
}

void setDebugStream(File* file)
{
    // Retained before the old one is released, so setting the same stream again cannot destroy it.
    if (file)
        file->retain();
    File* old = g_debugStream;
    g_debugStream = file;
    setReportSink(file ? &writeToDebugStream : nullptr);
    if (old)
        old->release();
}

} // namespace halcyx
