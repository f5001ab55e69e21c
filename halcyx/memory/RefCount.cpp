/*
 * Keeps the count inside the object, which deletes itself on the release that finds it at 1.
 */
#include "halcyx/memory/RefCount.h"

namespace halcyx {

int32_t RefCount::retain()
{
    return ++count_;
}

int32_t RefCount::release()
{
    if (count_ == 1) {
        // The destructor runs with the count already at 0; no member may be touched after the
        // delete.
        count_ = 0;
        delete this;
        return 0;
    }
    return --count_;
}

WideString Object::className() const
{
    return WideString("Object");
}
uint32_t Object::memorySize() const
{
    return 0;
}
bool Object::boolean() const
{
    return false;
}

} // namespace halcyx
