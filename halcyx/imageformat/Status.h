#pragma once
// The progress interface of long operations: a title, a done-of-total report,
// a step counter and the user's cancel request. The base shows nothing and
// never cancels.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace halcyx {

class Status {
public:
    virtual ~Status() = default;

    // Names the work (nothing here).
    virtual void setTitle(const WideString& title);
    // Reports `done` of `total`; here hands done / total to setFraction.
    virtual void setProgress(int32_t done, int32_t total);
    // Shows the part done, 0 to 1 (nothing here).
    virtual void setFraction(float fraction);
    // True when the user cancelled (false here).
    virtual bool isCancelled();
    // Starts counting: step 1, current 0, the given total.
    virtual void begin(int32_t total);
    // Sets the amount one counted unit stands for.
    virtual void setStep(int32_t step);
    // Adds count × step to current and reports current of total.
    virtual void advance(int32_t count);

    int32_t step = 0;    // amount that advance multiplies its count by
    int32_t current = 0; // progress so far, in the caller's units
    int32_t total = 0;   // the value current reaches when the work is done
};

} // namespace halcyx
