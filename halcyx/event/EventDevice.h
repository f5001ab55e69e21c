#pragma once
// A source of events that the event manager polls once per frame.
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class EventDevice : public Object {
public:
    // "EventDevice".
    WideString className() const override;
    // Polls the source; true when anything happened.
    virtual bool poll() = 0;
};

} // namespace halcyx
