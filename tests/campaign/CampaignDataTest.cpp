// The campaign's state: its defaults, the grid's visibility, the mission
// records' properties, the mission lists and the draw of random forces.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Random.h"
#include "tests/support/TestFiles.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Checks the campaign's state as plain data, with no window. Most tests fill a CampaignData on the
// stack, call an operation and read its fields back. The record test sends a property block
// through a file held in memory and into a CoreMission. The text tests write small files into a
// scratch folder that the global file manager searches. The drawing tests put their forces into
// the global campaignData, because composeRandomForce is given only a force's name, and they fix
// the shared generator's seed first.
TEST(CampaignStateTest, ResetGivesTheDefaultsAndKeepsTheLeadersPortraits)
{
    CampaignData campaign;
    EXPECT_TRUE(campaign.isEmpty());
    EXPECT_EQ(campaign.portraitHitPoints[0], 0.0f) << "portrait hit points start at 0";
    // These values differ from the defaults so that reset has something to undo: 3 against 50 for
    // partyX, 4 against 10 for squadLevel.
    campaign.coreMissions.emplace_back();
    campaign.pendingKind = MissionRevisit;
    campaign.partyX = 3.0f;
    campaign.squadLevel = 4;
    campaign.gridColumns = 2;
    campaign.gridRows = 2;
    campaign.resizeGrid();
    campaign.leaderName = WideString("Vera");
    campaign.variables.set(WideString("A"), WideString("1"));
    campaign.reset();
    EXPECT_TRUE(campaign.isEmpty());
    // A pending MissionRevisit would still count as a set kind, so reset has to clear pendingKind
    // too.
    EXPECT_FALSE(campaign.isMissionKindSet());
    EXPECT_EQ(campaign.partyX, 50.0f);
    EXPECT_EQ(campaign.partyY, 50.0f);
    EXPECT_EQ(campaign.squadLevel, 10);
    EXPECT_EQ(campaign.nextMemberId, 1);
    EXPECT_EQ(campaign.vehicleSpeed, 1.0f);
    EXPECT_EQ(campaign.cellSize, 75u);
    EXPECT_TRUE(campaign.grid.empty());
    EXPECT_TRUE(campaign.variables.names.empty());
    EXPECT_EQ(campaign.leaderName, WideString("Vera")) << "the leader's name outlives a reset";
}

TEST(CampaignStateTest, PendingKindsAndSavedMissions)
{
    CampaignData campaign;
    // Kind 0 means nothing is pending. Kind 1 is pending but was not entered from the world map;
    // kinds 2 to 4 are both.
    const struct {
        int32_t kind;
        bool set;
        bool fromMap;
    } kinds[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true}, {4, true, true}};
    for (const auto& row : kinds) {
        campaign.pendingKind = row.kind;
        EXPECT_EQ(campaign.isMissionKindSet(), row.set) << row.kind;
        EXPECT_EQ(campaign.enteredFromWorldMap(), row.fromMap) << row.kind;
    }
    // Only a real extension counts, in either case: a bare "sav" without a dot and a folder called
    // sav are not saved games.
    const struct {
        const char* file;
        bool saved;
    } files[] = {{"missions/a.sav", true}, {"missions/a.SAV", true}, {"missions/a.mis", false}, {"sav", false},
                 {"missions/sav/a", false}};
    for (const auto& row : files) {
        campaign.pendingMission = WideString(row.file);
        EXPECT_EQ(campaign.isMissionSaved(), row.saved) << row.file;
    }
}

TEST(CampaignStateTest, VisibilityIsClampedAndStaysInsideTheGrid)
{
    CampaignData campaign;
    campaign.gridColumns = 3;
    campaign.gridRows = 2;
    campaign.resizeGrid();
    // The first three rows lie in the 3 x 2 grid and show the clamp to 0..2: 5 is stored as 2, -3
    // as 0. The last three are just outside it (column -1, column 3, row 2); writing there is
    // ignored and reading gives 0.
    const struct {
        int32_t column, row, value, stored;
    } rows[] = {{0, 0, 5, 2}, {1, 1, -3, 0}, {2, 1, 1, 1}, {-1, 0, 2, 0}, {3, 0, 2, 0}, {0, 2, 2, 0}};
    for (const auto& row : rows) {
        campaign.setCellVisibility(row.column, row.row, row.value);
        EXPECT_EQ(campaign.getCellVisibility(row.column, row.row), row.stored) << row.column << "," << row.row;
    }
    // Cell (2, 1) holds 1 from the table above, so the second step up would reach 3 and has to
    // stop at 2.
    campaign.stepCellVisibility(2, 1, true);
    campaign.stepCellVisibility(2, 1, true);
    EXPECT_EQ(campaign.getCellVisibility(2, 1), 2);
    // Cell (1, 1) is already 0, from the clamped -3, and a step down must not take it below.
    campaign.stepCellVisibility(1, 1, false);
    EXPECT_EQ(campaign.getCellVisibility(1, 1), 0);
}

// The number of cells of the grid at each visibility.
std::array<int32_t, 3> visibilityCounts(const CampaignData& campaign)
{
    // Three counters are enough only because visibility is kept within 0..2; the value is used as
    // the index without a check.
    std::array<int32_t, 3> counts{};
    for (const auto& column : campaign.grid)
        for (const CampaignTile& tile : column)
            ++counts[static_cast<size_t>(tile.visibility)];
    return counts;
}

TEST(CampaignStateTest, RevealAroundWithAndWithoutAScout)
{
    for (const bool scout : {false, true}) {
        CampaignData campaign;
        // With 9 x 9 cells and the party in the middle, even the scout's wider view is not cut off
        // by an edge, so the full counts can be expected.
        campaign.gridColumns = 9;
        campaign.gridRows = 9;
        campaign.resizeGrid();
        campaign.hasScout = scout ? 1 : 0;
        campaign.revealAround(4, 4);
        const auto counts = visibilityCounts(campaign);
        // Without a scout only the party's own cell is explored and the 8 around it are seen. With
        // one, the 3 x 3 block is explored and the rest of the 5 x 5 block is seen, 25 - 9 = 16.
        EXPECT_EQ(counts[2], scout ? 9 : 1) << "explored";
        EXPECT_EQ(counts[1], scout ? 25 - 9 : 9 - 1) << "seen";
    }
    // In a corner, part of the block around the party falls outside the grid and has to be
    // skipped. The cell at (1, 0) is explored beforehand, where the reveal by itself would only
    // make it seen.
    CampaignData edge;
    edge.gridColumns = 3;
    edge.gridRows = 3;
    edge.resizeGrid();
    edge.setCellVisibility(1, 0, 2);
    edge.revealAround(0, 0);
    EXPECT_EQ(edge.getCellVisibility(1, 0), 2) << "an explored cell is never lowered";
    EXPECT_EQ(edge.getCellVisibility(0, 0), 2);
    EXPECT_EQ(edge.getCellVisibility(1, 1), 1);
    EXPECT_EQ(edge.getCellVisibility(2, 2), 0);
}

// A record whose "State" property holds any text, for the core mission to read.
struct StateText : EntityStreamStruct {
    // The names given here are the ones the core mission looks for when it reads the block, so a
    // renamed property would no longer reach it.
    void describeProperties(EntityStream& stream) override
    {
        stream.choiceProperty("State", state, "Covered", {}, 3, 2);
        stream.boolProperty("Is Bunker", bunker, false, 1, 2);
        stream.vector3Property("Color", colour, halcyx::Vector3(0.0f, 1.0f, 0.0f), 2);
    }
    // Kept as text rather than a number, so that a test can write a name the core mission does not
    // know.
    WideString state;
    bool bunker = false;
    halcyx::Vector3 colour{0.0f, 1.0f, 0.0f};
};

// Writes the record's property block and reads it into the core mission.
void readInto(EntityStreamStruct& written, CoreMission& mission)
{
    // One file in memory takes the block and gives it back. The ASSERTs in this helper leave only
    // the helper when they fail; the calling test goes on and then compares a mission that was not
    // read.
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        EntityStream stream;
        ASSERT_TRUE(stream.writeBlock(written, out, false));
    }
    // The writer has gone out of scope by now; the block is read from the file's beginning, not
    // from where the writing ended.
    file->seek(0);
    halcyx::BIStream in(file.get(), true);
    EntityStream stream;
    ASSERT_TRUE(stream.readBlock(mission, in, false, false));
}

TEST(CampaignStateTest, CoreMissionStateTravelsAsItsNameAndABunkerShowsTheBunkerColour)
{
    // Covered, UnCovered and Visited are stored as 0, 1 and 2. In those rows the state before
    // differs from the one expected, so a read that did nothing would fail. An unknown name such
    // as "Bogus" leaves the state at its earlier 1.
    const struct {
        const char* text;
        int32_t before;
        int32_t after;
    } rows[] = {{"Visited", 0, 2}, {"UnCovered", 2, 1}, {"Covered", 1, 0}, {"Bogus", 1, 1}, {"visited", 2, 2}};
    for (const auto& row : rows) {
        StateText written;
        written.state = WideString(row.text);
        CoreMission mission;
        mission.state = row.before;
        readInto(written, mission);
        EXPECT_EQ(mission.state, row.after) << row.text;
    }
    StateText bunker;
    bunker.state = WideString("Visited");
    bunker.bunker = true;
    // The record carries its own colour, yet after the read the mission must show bunkerColour,
    // since the bunker flag decides.
    bunker.colour = halcyx::Vector3(1.0f, 0.0f, 0.0f);
    CoreMission mission;
    readInto(bunker, mission);
    EXPECT_TRUE(mission.isBunker);
    EXPECT_EQ(mission.colour.x, bunkerColour.x);
    EXPECT_EQ(mission.colour.y, bunkerColour.y);
    EXPECT_EQ(mission.colour.z, bunkerColour.z);
}

// Gives each test an empty content folder, so that the texts found by relative path are the ones
// the test wrote itself.
class GenericTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
    }
    void TearDown() override
    {
        // The file manager is global and outlives the test; with the path left in place, later
        // tests would go on searching this folder.
        halcyx::fileManager.setSearchPath(WideString());
    }
    void writeTexts(const std::string& text)
    {
        halcyx::test::writeBytes(folder_ / "locale/game/generic_mission.txt", text);
    }
    halcyx::test::fs::path folder_;
};

TEST_F(GenericTextTest, DisplayNameIsLookedUpOnceAndAVehicleMissionShowsItsName)
{
    writeTexts("core_a = {Ash Gate}\r\n");
    CoreMission mission;
    mission.name = WideString("core_a");
    EXPECT_EQ(mission.displayName(), WideString("Ash Gate"));
    // The file changes between two lookups of the same key. The mission answers from the text it
    // kept, while genericMissionText reads the file again and finds the new one.
    writeTexts("core_a = {Changed}\r\n");
    EXPECT_EQ(mission.displayName(), WideString("Ash Gate")) << "the record keeps the name it looked up";
    EXPECT_EQ(genericMissionText(WideString("core_a")), WideString("Changed"));
    // A key that is not in the file gives an empty text, not the key itself.
    EXPECT_EQ(genericMissionText(WideString("missing")), WideString());
    // The file does hold an entry for core_a, so getting the plain name back shows that a vehicle
    // mission does not use the text.
    CoreMission vehicle;
    vehicle.name = WideString("core_a");
    vehicle.vehicleMission = true;
    EXPECT_EQ(vehicle.displayName(), WideString("core_a"));
}

// A world that answers a speech file for every mission file.
struct BriefingWorld : CampaignWorld {
    halcyx::Random random;
    WideString speech;
    halcyx::Random& campaignRandom() override { return random; }
    bool isCampaignMultiplayer() const override { return false; }
    std::vector<EntityHandle> humanSquadUnits() override { return {}; }
    // The mission file asked for plays no part; the test sets the answer through speech. An empty
    // speech returns false, which is how the test stands in for a mission that cannot be read.
    bool missionSpeechFile(const WideString&, WideString& speechFile) override
    {
        speechFile = speech;
        return !speech.isEmpty();
    }
};

TEST_F(GenericTextTest, BriefingTakesTheFirstBriefKeyOfTheMissionsTextFile)
{
    // The title comes first and is no briefing, and a second brief key follows the right one, so
    // the search must skip the former and stop before the latter. In plain.txt the key lacks the
    // _BRIEF ending and must not match.
    halcyx::test::writeBytes(folder_ / "brief.txt", "A_TITLE = {x}\r\nMISSION_GATE_BRIEF = {Hold the gate.}\r\n"
                                                    "MISSION_Z_BRIEF = {later}\r\n");
    halcyx::test::writeBytes(folder_ / "plain.txt", "MISSION_GATE = {no brief}\r\n");
    CampaignData campaign;
    CoreMission gate;
    gate.name = WideString("gate");
    gate.missionFile = WideString("m/gate.mis");
    campaign.coreMissions.push_back(gate);
    CoreMission other = gate;
    other.name = WideString("other");
    campaign.coreMissions.push_back(other);

    campaign.addMissionBriefing(WideString("gate"));
    EXPECT_TRUE(campaign.briefingMissions.empty()) << "without a world no mission file is read";

    BriefingWorld world;
    // From here on there is a current world to name the speech file, so the same call that did
    // nothing above now adds a briefing.
    world.makeCurrentCampaignWorld();
    world.speech = WideString("brief.txt");
    campaign.addMissionBriefing(WideString("gate"));
    // No core mission has this name, so nothing is added to either list.
    campaign.addMissionBriefing(WideString("nobody"));
    world.speech = WideString("plain.txt");
    campaign.addMissionBriefing(WideString("other"));
    world.speech = WideString();
    // The first briefing turned this mission to Visited. It is set back to Covered so that the
    // next call, which gets no speech file, can be seen to leave the state alone.
    campaign.coreMissions[0].state = CoreMission::Covered;
    campaign.addMissionBriefing(WideString("gate"));

    // Names and texts are two lists paired by index and must stay equally long. Of the four calls
    // made with a world, only "gate" and "other" add a pair.
    ASSERT_EQ(campaign.briefingMissions.size(), 2u);
    ASSERT_EQ(campaign.briefingTexts.size(), 2u);
    EXPECT_EQ(campaign.briefingTexts[0], WideString("Hold the gate."));
    EXPECT_EQ(campaign.briefingMissions[1], WideString("other"));
    EXPECT_EQ(campaign.briefingTexts[1], WideString()) << "no brief key: an empty briefing, still paired";
    EXPECT_EQ(campaign.coreMissions[0].state, CoreMission::Covered) << "an unreadable mission changes nothing";
    EXPECT_EQ(campaign.coreMissions[1].state, CoreMission::Visited);
    EXPECT_EQ(campaign.visitedMissions, (std::vector<WideString>{WideString("gate"), WideString("other")}));
}

TEST(CampaignListsTest, CompletedVisitedOpenedAndRemovedMissions)
{
    CampaignData campaign;
    CoreMission core;
    core.name = WideString("a");
    campaign.coreMissions.push_back(core);
    // Completing appends the name each time, without looking for a duplicate or for a core mission
    // of that name; the colour changes only where there is one.
    campaign.completeMission(WideString("a"));
    campaign.completeMission(WideString("a"));
    campaign.completeMission(WideString("nobody"));
    EXPECT_EQ(campaign.completedMissions.size(), 3u) << "completed twice is listed twice";
    EXPECT_TRUE(campaign.isMissionComplete(WideString("a")));
    EXPECT_FALSE(campaign.isMissionComplete(WideString("A"))) << "names compare exactly";
    EXPECT_EQ(campaign.coreMissions[0].colour.x, completedColour.x);
    EXPECT_EQ(campaign.findCoreMission(WideString("nobody")), nullptr);

    // Visited missions are listed once however often they are added, whereas opened missions below
    // are appended every time.
    campaign.addVisitedMission(WideString("a"));
    campaign.addVisitedMission(WideString("a"));
    EXPECT_EQ(campaign.visitedMissions.size(), 1u);
    campaign.openMission(WideString("b"));
    campaign.openMission(WideString("b"));
    EXPECT_EQ(campaign.openedMissions.size(), 2u);

    campaign.specialMissions.resize(3);
    campaign.gridColumns = 2;
    campaign.gridRows = 1;
    campaign.resizeGrid();
    // A cell's special weights run parallel to the list of special missions. Removing mission 1
    // has to take item 1 out of every cell, {1, 2, 3} becoming {1, 3}, or the later weights would
    // belong to the wrong missions.
    campaign.cell(0, 0).specialWeights = {1, 2, 3};
    campaign.cell(1, 0).specialWeights = {4, 5, 6};
    campaign.removeSpecialMission(&campaign.specialMissions[1]);
    EXPECT_EQ(campaign.specialMissions.size(), 2u);
    EXPECT_EQ(campaign.cell(0, 0).specialWeights, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(campaign.cell(1, 0).specialWeights, (std::vector<int32_t>{4, 6}));
    campaign.removeCoreMission(&campaign.coreMissions[0]);
    // Two special missions and a grid are still there, so it is the core missions that decide
    // whether a campaign is empty.
    EXPECT_TRUE(campaign.isEmpty());
}

TEST(CampaignListsTest, EncounterMissionNameAndStartNew)
{
    halcyx::test::WarningCapture warnings;
    CampaignData campaign;
    campaign.pendingMission = WideString("campaigns/missions/gate.mis");
    // With no encounter forces set, the name comes from the pending mission, without its folder
    // and extension.
    EXPECT_EQ(campaign.encounterMissionName(), WideString("gate"));
    RandomForce raiders;
    raiders.name = WideString("raiders");
    raiders.missionFile = WideString("landscapes/plains.mis");
    campaign.randomForces.push_back(raiders);
    // Once there are encounter forces they go before the pending mission, and the force's mission
    // file is returned whole, with folder and extension.
    campaign.encounterForces = {WideString("raiders"), WideString("nobody")};
    EXPECT_EQ(campaign.encounterMissionName(), WideString("landscapes/plains.mis"));
    // No random force has this name. The answer is then "Z" with a warning, not a return to the
    // pending mission.
    campaign.encounterForces = {WideString("empty_landscape")};
    EXPECT_EQ(campaign.encounterMissionName(), WideString("Z"));
    EXPECT_TRUE(warnings.saw("invalid random encounter"));

    CoreMission visited;
    visited.name = WideString("v");
    visited.state = CoreMission::Visited;
    CoreMission covered;
    covered.name = WideString("c");
    campaign.coreMissions = {visited, covered, visited};
    campaign.startNew();
    EXPECT_EQ(campaign.variables.get(WideString("QUARROWBY_EXISTS")), WideString("FALSE"));
    // Starting anew builds this list from the missions' states, in their order. Two visited
    // records of the same name are both listed, unlike with addVisitedMission.
    EXPECT_EQ(campaign.visitedMissions, (std::vector<WideString>{WideString("v"), WideString("v")}));
}

TEST(RandomForceTest, MemberLevelsMoveTowardsTheSquadBySixUpAndThreeDown)
{
    // The gap between squad and type is held to -3..6, added to the type, and the result is at
    // least 1. Type 5 with a squad at 20 gives 5 + 6 = 11, type 10 with a squad at 1 gives 10 - 3
    // = 7, and type 2 at -40 gives -1, raised to 1.
    const struct {
        int32_t type, squad, level;
    } rows[] = {{5, 5, 5}, {5, 8, 8}, {5, 20, 11}, {10, 8, 8}, {10, 1, 7}, {2, -40, 1}, {0, 0, 1}, {-5, 0, 1}};
    for (const auto& row : rows)
        EXPECT_EQ(encounterMemberLevel(row.type, row.squad), row.level) << row.type << " for " << row.squad;
}

class ComposeTest : public ::testing::Test {
protected:
    void SetUp() override { campaignData = std::make_unique<CampaignData>(); }
    void TearDown() override { campaignData.reset(); }

    // Makes one critter type per weight, named c0.ent, c1.ent and so on, with levels 1, 2 and up;
    // files, levels and weights are parallel lists. The returned reference points into
    // randomForces and may dangle after the next addForce, as the vector can move.
    RandomForce& addForce(const char* name, int32_t minimum, int32_t maximum, std::vector<int32_t> weights)
    {
        RandomForce force;
        force.name = WideString(name);
        force.minimumCount = minimum;
        force.maximumCount = maximum;
        for (size_t i = 0; i < weights.size(); ++i) {
            force.critterFiles.push_back(WideString::fromUtf8(("c" + std::to_string(i) + ".ent").c_str()));
            force.levels.push_back(static_cast<int32_t>(i) + 1);
        }
        // Moved only after the loop, which still needs the number of weights.
        force.weights = std::move(weights);
        campaignData->randomForces.push_back(force);
        return campaignData->randomForces.back();
    }
};

TEST_F(ComposeTest, CountsFallBetweenMinimumAndBelowMaximum)
{
    // The maximum itself is not drawn: 2 to 5 gives 2, 3 or 4 members. Equal bounds, as in the
    // next force, still give exactly that number.
    addForce("twoToFive", 2, 5, {1, 3});
    addForce("three", 3, 3, {1});
    std::set<size_t> seen;
    // A fixed seed repeats the same 200 draws in every run, so the check that each count turns up
    // does not depend on luck.
    CampaignWorld::generator().seed = 1234;
    for (int32_t draw = 0; draw < 200; ++draw) {
        std::vector<WideString> files;
        std::vector<int32_t> levels;
        composeRandomForce(WideString("twoToFive"), files, levels);
        ASSERT_EQ(files.size(), levels.size());
        seen.insert(files.size());
        files.clear();
        levels.clear();
        composeRandomForce(WideString("three"), files, levels);
        EXPECT_EQ(files.size(), 3u);
    }
    EXPECT_EQ(seen, (std::set<size_t>{2, 3, 4}));
}

TEST_F(ComposeTest, WeightsChooseTheTypesAndAForceThatCanChooseNoneBringsNobody)
{
    // Only item 1 has any weight, so all four members must be c1.ent, whatever numbers are drawn.
    addForce("second", 4, 4, {0, 5, 0});
    addForce("zero", 3, 3, {0, 0});
    // The weights add up to 2 - 4 = -2. Like the total of 0 above, that leaves nothing to choose
    // from, and the force brings nobody.
    addForce("negative", 3, 3, {2, -4});
    // Without a limit in the draw itself, this force could ask for nearly two billion members and
    // fill the memory.
    addForce("huge", 1, 2000000000, {1});
    CampaignWorld::generator().seed = 7;
    std::vector<WideString> files;
    std::vector<int32_t> levels;
    composeRandomForce(WideString("second"), files, levels);
    EXPECT_EQ(files, std::vector<WideString>(4, WideString("c1.ent")));
    EXPECT_EQ(levels, std::vector<int32_t>(4, 8)) << "type level 2 pulled up towards the squad by at most 6";
    for (const char* none : {"zero", "negative", "unknown"}) {
        files.clear();
        composeRandomForce(WideString(none), files, levels);
        EXPECT_TRUE(files.empty()) << none;
    }
    files.clear();
    composeRandomForce(WideString("huge"), files, levels);
    EXPECT_LE(files.size(), 64u) << "the draw is bounded";
}

} // namespace
} // namespace kyv
