#pragma once
// The progress interface of long operations: a text line, a done-of-total
// report and the user's cancel request. The base shows nothing and never cancels.
#include <cstdint>

#include "halcyx/string/String.h"

namespace halcyx {

class Status {
public:
    virtual ~Status() = default;

    // Sets the text line (nothing here).
    virtual void setText(const String& text);
    // Reports `done` of `total`; here hands done / total to setFraction.
    virtual void progress(int32_t done, int32_t total);
    // Shows the part done, 0 to 1 (nothing here).
    virtual void setFraction(float fraction);
    // True when the user cancelled (false here).
    virtual bool cancelled();
};

} // namespace halcyx
