#pragma once
// Text input over a copy of an 8-bit String in memory.
#include "halcyx/string/String.h"
#include "halcyx/text/TIStream.h"

namespace halcyx {

class TIStringStream : public TIStream {
public:
    // A stream over a new StringFile holding a copy of the text, at position 0.
    explicit TIStringStream(const String& text);
};

} // namespace halcyx
