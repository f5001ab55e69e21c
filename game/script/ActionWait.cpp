/*
 * Holds a trigger for a span of game time: the start fixes an absolute expiry, and each poll
 * compares the game clock with it.
 */
#include "game/script/ActionWait.h"

#include "game/entity/stream/EntityStream.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;

void ActionWait::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    stream.intProperty("Duration (secs)", duration_, 0, TriggerFieldKind::Integer, TriggerFieldKind::Shown);
    stream.floatProperty("Expire", expire_, 0.0f, TriggerFieldKind::Float, TriggerFieldKind::RunState);
}

WideString ActionWait::getDescription() const
{
    WideString text;
    text.format("Wait %d seconds", static_cast<int>(duration_));
    return text;
}

WideString ActionWait::getName() const
{
    return WideString("Wait");
}

std::unique_ptr<TriggerProperty> ActionWait::newInstance() const
{
    return std::make_unique<ActionWait>();
}

void ActionWait::start()
{
    // A duration of 10 started at 100.0 expires at 110.0.
    expire_ = TriggerWorld::currentGameSeconds() + static_cast<float>(duration_);
}

float ActionWait::getPollInterval() const
{
    return 1.0f;
}

bool ActionWait::poll()
{
    // The comparison is strict: at exactly 110.0 the wait still holds, and a duration of 0 holds
    // until the clock has moved.
    return TriggerWorld::currentGameSeconds() > expire_;
}

} // namespace kyv
