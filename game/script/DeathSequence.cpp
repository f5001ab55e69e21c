/*
 * Assembles a fixed series of actions for a trigger, setting up each one before handing its
 * ownership over. The order of the calls is the order in which they are appended.
 */
#include "game/script/DeathSequence.h"

#include "game/script/ActionDisplayWorldText.h"
#include "game/script/ActionEndMission.h"
#include "game/script/ActionWait.h"
#include "game/script/Trigger.h"

namespace kyv {

namespace {

std::unique_ptr<ActionWait> blockingWait(int32_t seconds)
{
    auto wait = std::make_unique<ActionWait>();
    wait->setDuration(seconds);
    wait->setBlocking(true);
    return wait;
}

} // namespace

void buildDeathSequence(Trigger& trigger, const halcyx::WideString& deathText)
{
    trigger.addProperty(blockingWait(3));
    // Configured through the local pointer first, because that pointer is null after the move.
    auto text = std::make_unique<ActionDisplayWorldText>();
    text->setTextLabel(deathText);
    text->setBlocking(true);
    trigger.addProperty(std::move(text));
    trigger.addProperty(blockingWait(1));
    auto end = std::make_unique<ActionEndMission>();
    end->setExitTo(halcyx::WideString("Death Screen"));
    trigger.addProperty(std::move(end));
}

} // namespace kyv
