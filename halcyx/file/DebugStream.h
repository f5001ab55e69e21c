#pragma once
// The process's current debug stream: the file that diagnostic text and the
// error reporter's lines go to. It starts as debugFile (standard output); the
// process entry replaces it with a Win32DebugStream.
namespace halcyx {

class File;

// The current debug stream.
File* debugStream();
// Replaces the debug stream (retains the new one, releases the old one) and
// points the error reporter's lines at it; null restores debugFile.
void setDebugStream(File* file);

} // namespace halcyx
