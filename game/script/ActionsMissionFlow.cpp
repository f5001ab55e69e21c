/*
 * Script actions that change the running mission as a whole rather than a single unit. An action
 * holds nothing but its editable fields: describeProperties ties them to named stream keys,
 * getDescription turns them into one sentence, and start passes them to the current TriggerWorld,
 * which owns the state being changed. The fields must therefore be filled before start runs. Where
 * a start method tests for the world and finds none, it returns without effect and without a
 * warning.
 */
#include "game/script/ActionsMissionFlow.h"

#include "game/entity/stream/EntityStream.h"
#include "halcyx/math/Random.h"
#include "game/script/Conditions.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerFields.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;
using namespace triggerfields;

namespace {

const char* directionText(bool descending)
{
    return descending ? "descending" : "ascending";
}

} // namespace

// Shared by the actions derived from PacedAction. ActionCenterView derives from TriggerAction
// directly, so a change here does not reach it.
float PacedAction::getPollInterval() const
{
    return 3.0f;
}

// ---- Center View

KYV_TRIGGER_PROPERTY_NAME(ActionCenterView, "Center View")
void ActionCenterView::describeProperties(EntityStream& stream)
{
    // The base call comes first here and in the other describeProperties methods, so the run state
    // is declared ahead of the action's own fields.
    TriggerAction::describeProperties(stream);
    playerSelection(stream, "Player", player);
    unitName(stream, "on Unit", unit);
}
WideString ActionCenterView::getDescription() const
{
    return describe("Center View for %s on %s", player.format().c_str(), unit.c_str());
}
void ActionCenterView::start()
{
    const std::vector<EntityHandle> units = tagged(unit);
    // This test must stay ahead of the loop, because front() on an empty vector is undefined. If
    // the tag matches three units, only the first is used, and each selected player's view goes to
    // that same unit.
    if (units.empty()) {
        warnAction("script did not specify a unit - aborting");
        return;
    }
    TriggerWorld* world = TriggerWorld::current();
    for (int32_t index : playersOf(player))
        world->centerView(index, units.front());
}

// ---- Variables

KYV_TRIGGER_PROPERTY_NAME(ActionSetVariable, "Set Variable")
void ActionSetVariable::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    // With false as the default, the variable belongs to the mission unless the campaign scope is
    // asked for.
    boolean(stream, "Campaign", campaign, false);
    text(stream, "Variable", variable);
    text(stream, "Value", value);
}
WideString ActionSetVariable::getDescription() const
{
    return describe(campaign ? "Set campaign variable '%s' to '%s'" : "Set mission variable '%s' to '%s'",
                    variable.c_str(), value.c_str());
}
void ActionSetVariable::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world != nullptr && !variable.isEmpty())
        world->setVariable(campaign, variable, value);
}

// ---- Timers

KYV_TRIGGER_PROPERTY_NAME(ActionSetTimer, "Set Timer")
void ActionSetTimer::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    // The stream default equals the member's initial value, SetTo with two zeroes, so keep the two
    // in step. The key is empty, as the header notes, so this property cannot be found by a label.
    stream.modifierProperty("", modifier, QualifiedNumber(SetTo, 0, 0), TriggerFieldKind::Shown);
    text(stream, "to Timer", timer);
    // The spelling is part of the key. Writing it differently here would declare another property,
    // and values stored under this key would no longer reach the field.
    boolean(stream, "Decending", descending, true);
}
WideString ActionSetTimer::getDescription() const
{
    // The temporary WideString lives until the end of the full expression, so its c_str() pointer
    // stays valid while describe formats the text.
    return describe("%s to Timer '%s' and set %s", formatModifier(modifier).c_str(), timer.c_str(),
                    WideString(directionText(descending)).c_str());
}
void ActionSetTimer::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr || timer.isEmpty())
        return;
    // The world may have no generator, in which case the local one stands in and the draw still
    // happens.
    halcyx::Random* random = world->triggerRandom();
    halcyx::Random spare;
    // Both arms of the conditional are lvalues of the same type, so it names the world's own
    // generator and not a copy. The draw is made once, before the mode is looked at.
    const int64_t drawn = modifier.random(random != nullptr ? *random : spare);
    // "Add" and "Subtract" move the timer's current reading (whole seconds) by the drawn number.
    const int64_t current = world->timerValueMs(timer) / 1000;
    // SetTo keeps the drawn number as it is. With the timer at 95400 ms, current is 95 because the
    // division drops the fraction; a draw of 10 then gives 105 for Add and 85 for Subtract.
    int64_t seconds = drawn;
    if (modifier.mode == Add)
        seconds = current + drawn;
    else if (modifier.mode == Subtract)
        seconds = current - drawn;
    // The direction goes along in every mode, so adding seconds to a timer also hands over this
    // action's direction, whatever the timer used before.
    world->setTimer(timer, seconds, descending);
}

KYV_TRIGGER_PROPERTY_NAME(ActionStopTimer, "Stop Timer")
void ActionStopTimer::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "Timer", timer);
    boolean(stream, "Stop", stop, true);
    boolean(stream, "Decending", descending, true);
}
WideString ActionStopTimer::getDescription() const
{
    if (stop)
        return describe("Stop Timer '%s'", timer.c_str());
    return describe("Start Timer '%s' %s", timer.c_str(), WideString(directionText(descending)).c_str());
}
void ActionStopTimer::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr || timer.isEmpty())
        return;
    // The direction counts only when starting. With stop at its default of true, the descending
    // field is still read from the stream but has no effect.
    if (stop)
        world->stopTimer(timer);
    else
        world->startTimer(timer, descending);
}

KYV_TRIGGER_PROPERTY_NAME(ActionShowTimer, "Show Timer")
void ActionShowTimer::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "Timer", timer);
    // The default is false, so an action left as created hides the timer.
    boolean(stream, "Show", show, false);
}
WideString ActionShowTimer::getDescription() const
{
    return describe(show ? "Show Timer '%s'" : "Hide Timer '%s'", timer.c_str());
}
void ActionShowTimer::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world != nullptr && !timer.isEmpty())
        world->showTimer(timer, show);
}

// ---- Objectives and the death text

KYV_TRIGGER_PROPERTY_NAME(ActionAddObjective, "Add Objective")
void ActionAddObjective::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    missionTextChoice(stream, "Add Objective", objective);
    boolean(stream, "with popup box", popup, false);
}
WideString ActionAddObjective::getDescription() const
{
    // The popup flag is not part of this text, so two actions that differ only in that flag read
    // the same.
    return describe("Add Objective %s", objective.c_str());
}
void ActionAddObjective::start()
{
    if (TriggerWorld* world = TriggerWorld::current())
        world->addObjective(objective, popup);
}

KYV_TRIGGER_PROPERTY_NAME(ActionCompleteObjective, "Complete Objective")
void ActionCompleteObjective::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    missionTextChoice(stream, "Complete Objective", objective);
}
WideString ActionCompleteObjective::getDescription() const
{
    return describe("Complete Objective %s", objective.c_str());
}
void ActionCompleteObjective::start()
{
    if (TriggerWorld* world = TriggerWorld::current())
        world->completeObjective(objective);
}

KYV_TRIGGER_PROPERTY_NAME(ActionSetDeathText, "Set Death Text")
void ActionSetDeathText::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    missionTextChoice(stream, "Set Death Text to", deathText);
}
WideString ActionSetDeathText::getDescription() const
{
    return describe("Set Death Text To '%s'", deathText.c_str());
}
void ActionSetDeathText::start()
{
    // No test for an empty text is made here, unlike the name tests in the timer actions, so a
    // blank field is passed on as an empty string.
    if (TriggerWorld* world = TriggerWorld::current())
        world->triggerManager().setDeathText(deathText);
}

// ---- Leaving the mission, the exit grids

KYV_TRIGGER_PROPERTY_NAME(ActionGotoMission, "Goto Mission")
void ActionGotoMission::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "mission key", missionKey);
}
WideString ActionGotoMission::getDescription() const
{
    return describe("Goto Mission '%s'", missionKey.c_str());
}
void ActionGotoMission::start()
{
    TriggerWorld* world = TriggerWorld::current();
    // The request is dropped, not postponed, when there is no game window: nothing is kept for a
    // later poll.
    if (world == nullptr || !world->hasGameWindow())
        return;
    // Leaving may delete this action with its trigger: the world gets a copy and this is the last step.
    world->gotoMission(WideString(missionKey));
}

KYV_TRIGGER_PROPERTY_NAME(ActionToggleExitGrids, "Toggle Exit Grids")
void ActionToggleExitGrids::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    boolean(stream, "Exit Grids On", on, false);
}
WideString ActionToggleExitGrids::getDescription() const
{
    return describe("Turn Exit Grids '%s'", WideString(on ? "On" : "Off").c_str());
}
void ActionToggleExitGrids::start()
{
    // This sets the state to the stored value and does not flip it, so running the action twice
    // asks for the same state both times.
    if (TriggerWorld* world = TriggerWorld::current())
        world->setExitGrids(on);
}

} // namespace kyv
