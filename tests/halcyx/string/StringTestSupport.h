#pragma once
// Printing of engine strings in test failure messages.
#include <ostream>
#include <string>

#include "halcyx/string/WideString.h"

namespace halcyx {

inline void PrintTo(const WideString& s, std::ostream* os)
{
    *os << "u\"" << s.toUtf8() << '"';
}
inline void PrintTo(const String& s, std::ostream* os)
{
    *os << '"' << std::string(s.c_str(), s.length()) << '"';
}

} // namespace halcyx

// The characters of a WideString as a std::u16string (for exact comparisons).
inline std::u16string u16(const halcyx::WideString& s)
{
    return std::u16string(s.c_str(), s.length());
}
