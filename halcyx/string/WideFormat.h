#pragma once
// The engine's own printf for 16-bit text (glibc's wide printf works on 32-bit
// wchar_t and cannot serve). Flags "-+ #0", width, precision, "*", length
// modifiers hh h l ll z j t L, conversions d i u o x X c s f F e E g G a A p %.
// In a 16-bit format %s (also %ls, %ws) takes const char16_t*, %hs and %S take
// 8-bit text; %c (%lc, %wc) takes a 16-bit character, %hc and %C an 8-bit one.
// Numbers use '.' as the decimal point whatever the process locale is.
#include <cstdarg>
#include <cstddef>

namespace halcyx {

// Formats into buffer (size characters, terminator included: at most size - 1
// written, always terminated when size > 0). Returns the number of
// characters, or -1 when the result did not fit and was cut.
int wideFormatV(char16_t* buffer, std::size_t size, const char16_t* format, va_list args);
int wideFormat(char16_t* buffer, std::size_t size, const char16_t* format, ...);
// True when the format takes exactly the arguments listed in kinds, in order:
// 's' a 16-bit string (%s), 'd' an int (%d or %i). Flags, width and precision
// digits and "%%" are allowed; "*", length modifiers and every other
// conversion are not. A format read from a table is checked with it before use.
bool formatTakes(const char16_t* format, const char* kinds);

} // namespace halcyx
