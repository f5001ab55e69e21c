#pragma once
// Text output into an 8-bit String in memory.
#include "halcyx/string/String.h"
#include "halcyx/text/TOStream.h"

namespace halcyx {

class TOStringStream : public TOStream {
public:
    // A stream over a new StringFile holding a copy of the text; writing starts
    // at position 0, overwriting the copy and lengthening it as needed.
    explicit TOStringStream(const String& text = String());

    // The text written so far (the whole StringFile text).
    String str() const;
};

} // namespace halcyx
