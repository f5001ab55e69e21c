#include "script/TriggerManager.h"

namespace kyv {

// No triggers exist yet: every operation has nothing to do.
void TriggerManager::update()
{
}

void TriggerManager::clear()
{
}

void TriggerManager::resetAll()
{
}

void TriggerManager::onSpeech(const halcyx::WideString& /*eventName*/)
{
}

} // namespace kyv
