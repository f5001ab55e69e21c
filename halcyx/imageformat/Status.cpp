#include "halcyx/imageformat/Status.h"

namespace halcyx {

void Status::setText(const String&) {}

void Status::progress(int32_t done, int32_t total)
{
    if (total != 0)
        setFraction(static_cast<float>(done) / static_cast<float>(total));
}

void Status::setFraction(float) {}

bool Status::cancelled() { return false; }

} // namespace halcyx
