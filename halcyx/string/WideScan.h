#pragma once
// The engine's own scanf over 16-bit text (wideScanText), with
// the C library's rules: whitespace in the format skips any whitespace,
// other characters must match, conversions %d %i %u %o %x %X %p %f %F %e %E
// %g %G %a %A %s %c %[...] %n %%, field width, "*" suppression, length
// modifiers hh h l ll L z j t (%f: float*, %lf: double*, %Lf: long double*).
// %s, %c and %[ store char16_t (targets char16_t*), with h or as %S / %C
// they store 8-bit characters (targets char*; codes above 255 become '?').
// Numbers are read with "C" syntax ("." decimal point) whatever the locale is.
#include <cstdarg>

namespace halcyx {

// Returns the number of fields assigned, or -1 when the text ended before
// the first conversion completed.
int wideScanTextV(const char16_t* text, const char16_t* format, va_list args);
int wideScanText(const char16_t* text, const char16_t* format, ...);

} // namespace halcyx
