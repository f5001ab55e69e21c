// The one table of the trigger property classes, in registry order: the
// actions, then the conditions. The order decides the editor's lists of
// types; a class is added here at its place in that order.
#include "script/ActionDisplayWorldText.h"
#include "script/ActionEndMission.h"
#include "script/ActionWait.h"
#include "script/TriggerProperty.h"

namespace kyv {

void registerStockTriggerPrototypes(std::vector<std::unique_ptr<TriggerProperty>>& registry)
{
    registry.push_back(std::make_unique<ActionWait>());
    registry.push_back(std::make_unique<ActionEndMission>());
    registry.push_back(std::make_unique<ActionDisplayWorldText>());
}

} // namespace kyv
