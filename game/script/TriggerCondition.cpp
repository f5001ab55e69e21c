/*
 * Marks its subclasses as conditions, so Trigger files them among its conditions.
 */
#include "game/script/TriggerCondition.h"

namespace kyv {

bool TriggerCondition::isAction() const
{
    return false;
}

} // namespace kyv
