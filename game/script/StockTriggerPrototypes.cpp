// The one table of the trigger property classes, in registry order: the
// actions, then the conditions. The order decides the editor's lists of
// types; a class is added here at its place in that order.
#include "game/script/ActionDisplayWorldText.h"
#include "game/script/ActionsAIControl.h"
#include "game/script/ActionsMissionFlow.h"
#include "game/script/ActionsSpeechMedia.h"
#include "game/script/ActionsUnitsTeams.h"
#include "game/script/ActionEndMission.h"
#include "game/script/ActionWait.h"
#include "game/script/ActionsCampaign.h"
#include "game/script/ActionsItemsMinimap.h"
#include "game/script/ActionsOutcomes.h"
#include "game/script/Conditions.h"
#include "game/script/TriggerProperty.h"

namespace kyv {

// Appends one default-constructed object per class to the caller's registry, which owns them from
// then on. The vector is neither cleared nor searched for entries already there, so a second call
// on the same vector adds a second full set behind the first. Starting from an empty vector, it
// leaves 81 entries: 61 actions at indexes 0 to 60 and 20 conditions at 61 to 80. Putting a class
// in the middle shifts the index of each one after it, so an index is no lasting identity for a
// class.
void registerStockTriggerPrototypes(std::vector<std::unique_ptr<TriggerProperty>>& registry)
{
    // make_unique is called without arguments, so a class listed here needs a default constructor
    // and must derive from TriggerProperty. The temporary pointer owns the object until push_back
    // has taken it; if the vector cannot grow, the exception destroys the object rather than
    // leaking it.
    registry.push_back(std::make_unique<ActionCenterView>());
    registry.push_back(std::make_unique<ActionPlayerRetreatZone>());
    registry.push_back(std::make_unique<ActionPlayerMoveStateDeactivate>());
    registry.push_back(std::make_unique<ActionPlayerMoveStateStationary>());
    registry.push_back(std::make_unique<ActionPlayerMoveStatePerimeter>());
    registry.push_back(std::make_unique<ActionPlayerMoveStateWander>());
    registry.push_back(std::make_unique<ActionPlayerMoveStateFollow>());
    registry.push_back(std::make_unique<ActionPlayerMoveStateWayPoint>());
    registry.push_back(std::make_unique<ActionPlayerMoveStateFlee>());
    registry.push_back(std::make_unique<ActionPlayerPriorityMoveState>());
    registry.push_back(std::make_unique<ActionPlayerPriorityAggression>());
    registry.push_back(std::make_unique<ActionPlayerPriorityCommunication>());
    registry.push_back(std::make_unique<ActionPlayerPriorityMobility>());
    registry.push_back(std::make_unique<ActionPlayerPriorityKillPlayer>());
    registry.push_back(std::make_unique<ActionPlayerPriorityKillUnit>());
    registry.push_back(std::make_unique<ActionSetVariable>());
    registry.push_back(std::make_unique<ActionSetTimer>());
    registry.push_back(std::make_unique<ActionStopTimer>());
    registry.push_back(std::make_unique<ActionShowTimer>());
    registry.push_back(std::make_unique<ActionWait>());
    registry.push_back(std::make_unique<ActionAddObjective>());
    registry.push_back(std::make_unique<ActionCompleteObjective>());
    registry.push_back(std::make_unique<ActionSetDeathText>());
    registry.push_back(std::make_unique<ActionEndMission>());
    registry.push_back(std::make_unique<ActionGotoMission>());
    registry.push_back(std::make_unique<ActionToggleExitGrids>());
    registry.push_back(std::make_unique<ActionSetClickSpeech>());
    registry.push_back(std::make_unique<ActionSetRandomSpeech>());
    registry.push_back(std::make_unique<ActionPlayWav>());
    registry.push_back(std::make_unique<ActionKillEntity>());
    registry.push_back(std::make_unique<ActionObjectScriptState>());
    registry.push_back(std::make_unique<ActionSetTeamAlignment>());
    registry.push_back(std::make_unique<ActionDisplayWorldText>());
    registry.push_back(std::make_unique<ActionStartCombatMode>());
    registry.push_back(std::make_unique<ActionAddReputation>());
    registry.push_back(std::make_unique<ActionAddExperience>());
    registry.push_back(std::make_unique<ActionPlayerAddExperience>());
    registry.push_back(std::make_unique<ActionForceSpeech>());
    registry.push_back(std::make_unique<ActionChangeTeam>());
    registry.push_back(std::make_unique<ActionChangePlayer>());
    registry.push_back(std::make_unique<ActionMoveUnit>());
    registry.push_back(std::make_unique<ActionGiveItemToNPC>());
    registry.push_back(std::make_unique<ActionGiveItemToHuman>());
    registry.push_back(std::make_unique<ActionLockDoor>());
    registry.push_back(std::make_unique<ActionJamMinimap>());
    registry.push_back(std::make_unique<ActionPingMinimap>());
    registry.push_back(std::make_unique<ActionAddDebriefText>());
    registry.push_back(std::make_unique<ActionDisplayDebrief>());
    registry.push_back(std::make_unique<ActionZoneOfDeath>());
    registry.push_back(std::make_unique<ActionPlayBink>());
    registry.push_back(std::make_unique<ActionRecruitPool>());
    registry.push_back(std::make_unique<ActionQuarterMaster>());
    registry.push_back(std::make_unique<ActionSetMissionState>());
    registry.push_back(std::make_unique<ActionOpenMission>());
    registry.push_back(std::make_unique<ActionMissionComplete>());
    registry.push_back(std::make_unique<ActionSetRandomEncounterEnabled>());
    registry.push_back(std::make_unique<ActionBrainExtraction>());
    registry.push_back(std::make_unique<ActionTheMost>());
    registry.push_back(std::make_unique<ActionTheLeast>());
    // Placed in the action half in spite of its name: index 59 in a vector that started empty, two
    // places before the first condition.
    registry.push_back(std::make_unique<ActionConditional>());
    // The end of the action half. An action added directly after this line takes index 61 and
    // pushes ConditionAlways to 62.
    registry.push_back(std::make_unique<ActionMultiplayerTeamVictory>());

    // The conditions start here. Nothing in this function enforces the split, since push_back
    // accepts either kind. Trigger sorts the properties it is given by isAction, not by their
    // place in this vector, so a misplaced entry would upset the order of the table but not the
    // list a trigger files it in.
    registry.push_back(std::make_unique<ConditionAlways>());
    registry.push_back(std::make_unique<ConditionNever>());
    // Trigger::computeEventMask recognises event conditions by comparing getName with fixed
    // display texts. Moving an entry within this table therefore leaves event handling as it is,
    // while changing a class's display name can turn an event condition into a polled one.
    registry.push_back(std::make_unique<ConditionSpeechOccured>());
    registry.push_back(std::make_unique<ConditionSkillUseOccured>());
    registry.push_back(std::make_unique<ConditionVariable>());
    registry.push_back(std::make_unique<ConditionTimer>());
    registry.push_back(std::make_unique<ConditionQuantityCheckTeam>());
    registry.push_back(std::make_unique<ConditionQuantityCheckPlayer>());
    registry.push_back(std::make_unique<ConditionQuantityCheckPlayerKills>());
    registry.push_back(std::make_unique<ConditionQuantityCheckUnit>());
    registry.push_back(std::make_unique<ConditionObjectScriptState>());
    registry.push_back(std::make_unique<ConditionWeaponModeEquals>());
    registry.push_back(std::make_unique<ConditionWorldPlayModeEquals>());
    registry.push_back(std::make_unique<ConditionGUIOpen>());
    registry.push_back(std::make_unique<ConditionRightClickOnTab>());
    registry.push_back(std::make_unique<ConditionAllAliveAtExitGrids>());
    registry.push_back(std::make_unique<ConditionCanSee>());
    registry.push_back(std::make_unique<ConditionBrainExtractionComplete>());
    registry.push_back(std::make_unique<ConditionMulitplayerTimedOut>());
    // An entry added after this one leaves the indexes of those before it unchanged.
    registry.push_back(std::make_unique<ConditionObjHeroAlive>());
}

} // namespace kyv
