/*
 * Builds the text for a mission section that failed to read and logs it before fail throws it, so
 * the report exists even if the exception is swallowed.
 */
#include "game/world/XMission.h"

#include "common/Language.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::WideString;

WideString XMissionRead::raise(const WideString& section, const WideString& path, int32_t number)
{
    WideString text = language.errorText(WideString("mission_read") + section);
    text.replaceAll(WideString("<file>"), path);
    // With -1, a "<num>" in the text stays as written.
    if (number != -1) {
        WideString digits;
        digits.format("%d", number);
        text.replaceAll(WideString("<num>"), digits);
    }
    halcyx::reportErrorAt(halcyx::warningChannel, "game/world/world-file", __LINE__, "%s", text.toUtf8().c_str());
    return text;
}

void XMissionRead::fail(const WideString& section, const WideString& path, int32_t number)
{
    throw XMissionRead(raise(section, path, number));
}

} // namespace kyv
