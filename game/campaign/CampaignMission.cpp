#include "game/campaign/CampaignMission.h"

#include <vector>

#include "game/entity/stream/EntityStream.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

using halcyx::WideString;

namespace {

const char* const kStateNames[3] = {"Covered", "UnCovered", "Visited"};

// Property-stream flags: the sheet's apply pass leaves the value (0) or changes it (2).
constexpr int32_t kFixed = 0;
constexpr int32_t kEditable = 2;
// Property kinds: integer, boolean, a mission file name.
constexpr int32_t kIntKind = 3;
constexpr int32_t kBoolKind = 1;
constexpr int32_t kMissionFileKind = 25;

} // namespace

void CampaignMission::describeProperties(EntityStream& stream)
{
    stream.textProperty("Name", name, "Unknown", kEditable);
    stream.intProperty("Loc x", x, 0, kIntKind, kFixed);
    stream.intProperty("Loc y", y, 0, kIntKind, kFixed);
    stream.vector3Property("Color", colour, halcyx::Vector3(0.0f, 1.0f, 0.0f), kEditable);
    stream.intProperty("Radius", radius, 50, kIntKind, kEditable);
    stream.stringProperty("MissionFile", missionFile, "", kMissionFileKind, {}, 0, kEditable);
}

void CoreMission::describeProperties(EntityStream& stream)
{
    CampaignMission::describeProperties(stream);
    // The state travels as its name; a name that is none of the three leaves the state.
    static const std::vector<WideString> choices = {WideString(kStateNames[0]), WideString(kStateNames[1]),
                                                    WideString(kStateNames[2])};
    WideString text(kStateNames[state >= Covered && state <= Visited ? state : Covered]);
    stream.choiceProperty("State", text, kStateNames[0], choices, 3, kEditable);
    for (int32_t i = 0; i < 3; ++i)
        if (text == choices[static_cast<size_t>(i)]) {
            state = i;
            break;
        }
    stream.boolProperty("Is Bunker", isBunker, false, kBoolKind, kEditable);
    // A bunker always shows the bunker colour, whatever was stored.
    if (isBunker)
        colour = bunkerColour;
    stream.boolProperty("vehicleMission", vehicleMission, false, kBoolKind, kFixed);
    stream.boolProperty("specialMission", specialMission, false, kBoolKind, kFixed);
}

WideString CoreMission::displayName()
{
    if (vehicleMission)
        return name;
    if (displayNameCache.isEmpty())
        displayNameCache = genericMissionText(name);
    return displayNameCache;
}

void SpecialMission::describeProperties(EntityStream& stream)
{
    CampaignMission::describeProperties(stream);
    stream.boolProperty("Should Morph", shouldMorph, false, kBoolKind, kEditable);
    stream.boolProperty("Once Only", onceOnly, true, kBoolKind, kEditable);
}

WideString genericMissionText(const WideString& key)
{
    // Read again on every call: an edit of the file shows at the next look-up.
    halcyx::Dictionary table;
    table.load(WideString("locale/game/generic_mission.txt"));
    return table.get(key);
}

} // namespace kyv
