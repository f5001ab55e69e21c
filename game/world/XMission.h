#pragma once
// The mission errors: XMission for any failure of a mission, XMissionRead for
// a mission or saved game that could not be read. The message names the file
// and the section that failed; whoever started the load catches the engine's
// Exception, shows its message and abandons the load.
#include <cstdint>

#include "halcyx/string/Exception.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class XMission : public halcyx::XRuntime {
public:
    // Shares the message text.
    explicit XMission(const halcyx::WideString& message) : XRuntime(message) {}
};

class XMissionRead : public XMission {
public:
    // Shares the message text.
    explicit XMissionRead(const halcyx::WideString& message) : XMission(message) {}

    // The message of a failed section: the error text of "mission_read" + section
    // (the key when no table has it), "<file>" replaced by the path and, unless
    // number is -1, "<num>" by the number; logged on the way.
    static halcyx::WideString raise(const halcyx::WideString& section, const halcyx::WideString& path, int32_t number);
    // Builds the message of raise and throws an XMissionRead with it.
    [[noreturn]] static void fail(const halcyx::WideString& section, const halcyx::WideString& path,
                                  int32_t number = -1);
};

} // namespace kyv
