/*
 * Supplies the class name that devices report unless they override it.
 */
#include "halcyx/event/EventDevice.h"

namespace halcyx {

WideString EventDevice::className() const
{
    return WideString("EventDevice");
}

} // namespace halcyx
