#pragma once
// One expected separator of a table row or a value list read as text.
#include "halcyx/text/TIStream.h"

namespace kyv {

// Reads one character; anything but the expected one is put back and fails the stream.
inline void expectSeparator(halcyx::TIStream& in, char expected)
{
    char c = 0;
    in.readChar(c);
    if (c != expected) {
        in.unget(c);
        in.addState(halcyx::Stream::Fail);
    }
}

} // namespace kyv
