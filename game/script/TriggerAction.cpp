/*
 * Gives an action a life over several ticks: run starts it once, polls it when due and remembers
 * that it finished, and reset makes it ready for another run. A subclass overrides start, poll and
 * getPollInterval; with the defaults the first poll finishes it. Trigger calls run and then
 * canContinue on each walk.
 */
#include "game/script/TriggerAction.h"

#include "game/entity/stream/EntityStream.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

bool TriggerAction::isAction() const
{
    return true;
}

void TriggerAction::describeProperties(EntityStream& stream)
{
    stream.boolProperty("started", started_, false, TriggerFieldKind::Boolean, TriggerFieldKind::RunState);
    stream.boolProperty("finished", finished_, false, TriggerFieldKind::Boolean, TriggerFieldKind::RunState);
    stream.boolProperty("blocking", blocking_, false, TriggerFieldKind::Boolean, TriggerFieldKind::RunState);
    stream.floatProperty("nextTick", nextTick_, 0.0f, TriggerFieldKind::Float, TriggerFieldKind::RunState);
}

void TriggerAction::reset()
{
    started_ = false;
    finished_ = false;
    nextTick_ = 0.0f;
}

bool TriggerAction::run()
{
    if (!started_) {
        const uint32_t generation = TriggerManager::clearGeneration();
        start();
        // The start may have cleared or replaced the mission's triggers, this
        // action among them: touch nothing more.
        if (TriggerManager::clearGeneration() != generation)
            return false;
        started_ = true;
        // Due from this moment, yet the test below is strict: an action started at 10.0 is first
        // polled once the clock has passed 10.0.
        nextTick_ = TriggerWorld::currentGameSeconds();
    }
    if (finished_)
        return true;
    const float now = TriggerWorld::currentGameSeconds();
    if (!(nextTick_ < now))
        return false;
    finished_ = poll();
    // The wait counts from after the poll, so late ticks are not made up.
    nextTick_ = TriggerWorld::currentGameSeconds() + getPollInterval();
    return finished_;
}

bool TriggerAction::canContinue() const
{
    return !blocking_ || finished_;
}

void TriggerAction::start()
{
}

float TriggerAction::getPollInterval() const
{
    return 0.0f;
}

bool TriggerAction::poll()
{
    return true;
}

} // namespace kyv
