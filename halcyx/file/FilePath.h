#pragma once
// Path helpers: engine paths from Windows-style names, splitting and joining,
// the test that keeps content paths inside the search path, and name patterns.
#include "halcyx/string/String.h"

namespace halcyx {

// Paths cross to the operating system as UTF-8 bytes and come back from them.
String pathBytes(const WideString& path);
WideString pathText(const String& bytes);

// The 8-bit device path of a path: "C:\x" becomes "/C:/x", a leading pair of
// backslashes stays, every other '\' becomes '/'.
String normalisePath(const WideString& path);
// The same over a path that is already in bytes.
String normalisePathBytes(const String& path);

// Splits at the last separator and the last dot after it; outputs may be null.
// An empty path empties every output; a part that does not exist leaves its output unchanged.
void splitPath(const WideString& path, WideString* folder, WideString* name, WideString* extension);

// folder + '/' (unless empty or ending in a separator) + name + '.' (unless the
// extension is empty or starts with one) + extension.
WideString makePath(const WideString& folder, const WideString& name, const WideString& extension);

// True for a device path that stays below its device's root: not absolute,
// no drive, no ".." part.
bool isContentPath(const String& devicePath);

// True for a name that stays inside its folder: not empty, no separator,
// drive, control character or "..".
bool isPlainName(const WideString& name);

// True when the name matches the pattern ('*' any run, '?' one character),
// letters compared without regard to case; "*.*" and "" match every name.
bool matchesNamePattern(const char* name, const char* pattern);

// Byte for byte comparison with the letters A-Z folded to a-z; <0, 0 or >0.
int compareIgnoringCase(const char* a, const char* b);

} // namespace halcyx
