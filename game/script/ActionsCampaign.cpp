/*
 * Carries out script actions on the shared campaign records and, for two of them, on the current
 * trigger world. Each action's describeProperties ties its fields to keys of an entity stream, and
 * its start later uses those fields to look up the records to change. Where a start needs
 * campaignData, it does that part only when the pointer is set; a missing mission or encounter is
 * passed over without a warning. Recruits and goods are matched by comparing the tag with each
 * import record's package, so one action can change several records.
 */
#include "game/script/ActionsCampaign.h"

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignMission.h"
#include "game/entity/stream/EntityStream.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerFields.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;
using namespace triggerfields;

namespace {

// The position of a word is the number kept in the action's state and written to the mission, so
// the order matters: 0 is "Covered", 1 is "UnCovered", 2 is "Visited". The choice list given to
// the editor repeats these words and has to stay in step.
const char* const kStateWords[] = {"Covered", "UnCovered", "Visited"};

// Lowers the case of copies, so the caller's strings keep theirs: "Alpha" and "ALPHA" match,
// "Alpha" and "Alpha2" do not.
bool sameIgnoringCase(const WideString& a, const WideString& b)
{
    WideString left(a);
    WideString right(b);
    return left.toLower() == right.toLower();
}

} // namespace

// ---- Recruits and goods

KYV_TRIGGER_PROPERTY_NAME(ActionRecruitPool, "Modify RecruitPool list")
void ActionRecruitPool::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "Tagname", tag);
}
WideString ActionRecruitPool::getDescription() const
{
    return describe("Modify recruits tagged %s in the RecruitPool list", tag.c_str());
}
void ActionRecruitPool::start()
{
    if (!campaignData)
        return;
    // Changing a recruit never touches the tagged list: walk a copy all the same.
    const std::vector<RecruitImportRecord> records = campaignData->recruitsImport;
    // There is no break after a match: every record whose package equals the tag hands its own
    // state text to the recruit named by its entity file.
    for (const RecruitImportRecord& record : records)
        if (sameIgnoringCase(record.package, tag))
            campaignData->setRecruitState(record.entityFile, record.stateText);
}

KYV_TRIGGER_PROPERTY_NAME(ActionQuarterMaster, "Add items to QuarterMaster list")
void ActionQuarterMaster::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "Tagname", tag);
}
WideString ActionQuarterMaster::getDescription() const
{
    return describe("Add items tagged %s to QuarterMaster list", tag.c_str());
}
void ActionQuarterMaster::start()
{
    if (!campaignData)
        return;
    // The loop walks a copy, so nothing addQuarterMasterItem does to the campaign's lists can
    // upset the iteration. Each matching record adds its own count of its item.
    const std::vector<QuarterMasterRecord> records = campaignData->quarterMasterImport;
    for (const QuarterMasterRecord& record : records)
        if (sameIgnoringCase(record.package, tag))
            campaignData->addQuarterMasterItem(record.item, record.count);
}

// ---- Missions

KYV_TRIGGER_PROPERTY_NAME(ActionSetMissionState, "Set Mission State")
void ActionSetMissionState::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "Set Mission", mission);
    // The stream deals in words while the action keeps a number, so the number is turned into a
    // word here and back again below. A state outside 0..2 gives an empty word instead of reading
    // past the table.
    WideString word = state >= 0 && state <= 2 ? WideString(kStateWords[state]) : WideString();
    // The choices are built only for an editor pass; other passes get an empty list.
    const std::vector<WideString> words =
        editorPass(stream) ? choicesOf({"Covered", "UnCovered", "Visited"}) : std::vector<WideString>();
    stream.choiceProperty("State", word, "Covered", words, 59, TriggerFieldKind::Shown);
    // Turns the word back into a number: "UnCovered" sets state to 1. A word that matches none of
    // the three, in exact letter case, leaves state as it was.
    for (int32_t i = 0; i < 3; ++i)
        if (word == WideString(kStateWords[i]))
            state = i;
}
WideString ActionSetMissionState::getDescription() const
{
    // The same range check as in describeProperties: a state outside the table shows as an empty
    // word.
    const WideString word = state >= 0 && state <= 2 ? WideString(kStateWords[state]) : WideString();
    return describe("Set Mission '%s' to '%s'", mission.c_str(), word.c_str());
}
float ActionSetMissionState::getPollInterval() const
{
    return 3.0f;
}
void ActionSetMissionState::start()
{
    if (!campaignData)
        return;
    CoreMission* core = campaignData->findCoreMission(mission);
    if (core == nullptr)
        return;
    // The state is set first, whatever its value. Only Visited also goes on the visited list, and
    // moving a mission to another state later takes nothing off that list here.
    core->state = state;
    // The name comes from the mission record that was found, not from the text typed in the
    // script.
    if (state == CoreMission::Visited)
        campaignData->addVisitedMission(WideString(core->name));
}

KYV_TRIGGER_PROPERTY_NAME(ActionOpenMission, "Open Mission")
void ActionOpenMission::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "Open Mission", mission);
}
WideString ActionOpenMission::getDescription() const
{
    return describe("Open Mission '%s'", mission.c_str());
}
float ActionOpenMission::getPollInterval() const
{
    return 3.0f;
}
void ActionOpenMission::start()
{
    if (campaignData)
        campaignData->openMission(mission);
}

KYV_TRIGGER_PROPERTY_NAME(ActionMissionComplete, "Mission Complete")
void ActionMissionComplete::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "Complete Mission", mission);
}
WideString ActionMissionComplete::getDescription() const
{
    return describe("Set Mission '%s' to complete", mission.c_str());
}
float ActionMissionComplete::getPollInterval() const
{
    return 3.0f;
}
void ActionMissionComplete::start()
{
    // Recording the completion and counting it are separate steps: the campaign entry is made even
    // when there is no world to count it in. The warning below therefore concerns the count alone
    // and does not mean that the mission was left incomplete.
    if (campaignData)
        campaignData->completeMission(mission);
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr || !world->countMissionCompleted())
        warnAction("mission complete - not in game window");
}

KYV_TRIGGER_PROPERTY_NAME(ActionSetRandomEncounterEnabled, "Set Random Encounter Enable")
void ActionSetRandomEncounterEnabled::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "Set Random Encounter", encounter);
    boolean(stream, "Enabled to", enabled, false);
}
WideString ActionSetRandomEncounterEnabled::getDescription() const
{
    return describe("%s RandomEncounter '%s'", WideString(enabled ? "Enable" : "Disable").c_str(), encounter.c_str());
}
float ActionSetRandomEncounterEnabled::getPollInterval() const
{
    return 3.0f;
}
void ActionSetRandomEncounterEnabled::start()
{
    if (!campaignData)
        return;
    const int32_t index = campaignData->findRandomEncounter(encounter);
    // A negative index means that no encounter has this name; it must be ruled out before the cast
    // to size_t, which would turn it into a huge index.
    if (index >= 0)
        campaignData->randomForces[static_cast<size_t>(index)].enabled = enabled ? 1 : 0;
}

KYV_TRIGGER_PROPERTY_NAME(ActionBrainExtraction, "Brain Extraction")
WideString ActionBrainExtraction::getDescription() const
{
    return WideString("Brain Extraction");
}
void ActionBrainExtraction::start()
{
    // Without a current world the action does nothing and gives no warning.
    if (TriggerWorld* world = TriggerWorld::current())
        world->explodeBrainExtractionSubject();
}

} // namespace kyv
