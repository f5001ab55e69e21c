/*
 * Maps failure flags to text keys and passes a non-empty Reason to a ReasonMessage, which holds a
 * pointer to it and is finished within post().
 */
#include "game/core/Reason.h"

#include <array>
#include <utility>

#include "game/core/ReasonMessage.h"

namespace kyv {

halcyx::WideString Reason::flagKey(int32_t flags)
{
    static constexpr std::array<std::pair<int32_t, const char*>, 7> keys = {{
        {BadItem, "badItem"},
        {BadActionPoints, "badAP"},
        {NoAmmoLeft, "noAmmoLeft"},
        {CannotDoThat, "cannotDoThat"},
        {DoesNothing, "doesNothing"},
        {InvalidTarget, "invalidTarget"},
        {BadReachRange, "badReachRange"},
    }};
    // The table runs from the lowest flag upward and the first hit wins, so flags 0x018 give
    // "badAP", not "noAmmoLeft".
    for (const auto& [flag, name] : keys)
        if ((flags & flag) != 0)
            return halcyx::WideString(name);
    return halcyx::WideString();
}

void Reason::post(EntityHandle entity)
{
    // Set ahead of the empty test, so a Reason that shows nothing still records its entity.
    user = entity;
    if (isEmpty())
        return;
    ReasonMessage message(entity, *this);
    message.post();
}

void postReasonKey(EntityHandle entity, const halcyx::WideString& key)
{
    Reason reason;
    reason.key = key;
    reason.post(entity);
}

} // namespace kyv
