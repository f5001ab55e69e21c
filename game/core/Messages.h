#pragma once
// The base of every feedback message: a combat record, the reason an
// attack could not be made, or the outcome of another action. A caller
// builds a message, fills it and posts it; posting turns it into lines of
// localised text and shows them.
#include <vector>

#include "halcyx/string/WideString.h"

namespace kyv {

class Messages {
public:
    Messages() = default;
    Messages(const Messages&) = default;
    Messages& operator=(const Messages&) = default;
    virtual ~Messages() = default;

    // True only for the combat record.
    virtual bool isCombatMessage() const { return false; }
    // Builds the message's text lines, appends them to lines and shows them.
    virtual void display(std::vector<halcyx::WideString>& lines) = 0;

    // Displays the message into a fresh list of lines, which is then dropped.
    void post();
};

} // namespace kyv
