// The mission header: its record across versions, the game-type rules and
// names, the header-only listing of mission files, opening by path and the
// briefing that follows.
#include <gtest/gtest.h>

#include <string>

#include "common/Language.h"
#include "common/Options.h"
#include "game/world/MissionHeader.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "game/world/XMission.h"
#include "halcyx/format/BIStream.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::BIStream;
using halcyx::BOStream;
using halcyx::WideString;
using test::readerOf;
using test::writeTag;
using test::Written;

// The six lists of an "<mph>" record: one team (3, "Red") and one seat.
void writeLists(BOStream& out)
{
    out.writeUInt(1);
    out.writeWideString(WideString("Red"));
    out.writeUInt(1);
    out.writeInt(3);
    out.writeUInt(1);
    out.writeWideString(WideString("Seat"));
    // Three parallel lists with one value each for the single seat: its player index 1, its team 3
    // and its slot 5.
    for (int32_t value : {1, 3, 5}) {
        out.writeUInt(1);
        out.writeInt(value);
    }
}

TEST(MissionHeaderRecord, AVersionThreeRecordLeavesTheLaterFieldsAtTheirResetValues)
{
    Written w;
    writeTag(w.out, "<mph>", 3);
    writeLists(w.out);
    w.out.writeInt(2);  // game type
    w.out.writeInt(6);  // max players
    w.out.writeInt(77); // whatever follows the record

    MissionHeader header;
    // Apart from nameKey, which must survive, these fields are set away from their reset values. A
    // read that skipped the reset would leave them standing and fail the checks below.
    header.nameKey = WideString("kept");
    header.speechFile = WideString("old.txt");
    header.teamsOnly = 1;
    header.allowChooseSquad = 0;
    header.picture = halcyx::ImageZAR::constructEmpty();
    BIStream in = readerOf(w.bytes());
    ASSERT_TRUE(header.read(in));
    // Getting 77 next proves that the read stopped right after the player limit and took no bytes
    // for fields a version 3 record does not have.
    EXPECT_EQ(in.readInt(), 77);
    EXPECT_EQ(header.valid, 1);
    EXPECT_EQ(header.gameType, 2);
    EXPECT_EQ(header.maxPlayers, 6);
    ASSERT_EQ(header.teamNames.size(), 1u);
    EXPECT_EQ(header.teamNames[0].toUtf8(), "Red");
    EXPECT_EQ(header.teamIndices, std::vector<int32_t>{3});
    EXPECT_EQ(header.playerIndices, std::vector<int32_t>{1});
    EXPECT_EQ(header.playerTeams, std::vector<int32_t>{3});
    EXPECT_EQ(header.playerSlots, std::vector<int32_t>{5});
    EXPECT_TRUE(header.speechFile.isEmpty());
    EXPECT_EQ(header.nameKey.toUtf8(), "kept") << "the text keys survive the reset";
    EXPECT_FALSE(header.picture);
    EXPECT_EQ(header.teamsOnly, 0);
    EXPECT_EQ(header.allowChooseSquad, 1);
    EXPECT_EQ(header.hasPointsLimit, 1);
}

TEST(MissionHeaderRecord, TheNewestRecordReadsBackWithItsPicture)
{
    MissionHeader header;
    header.gameType = 3;
    header.teamNames = {WideString("Blue"), WideString("Gold")};
    header.teamIndices = {2, 7};
    header.playerNames = {WideString("One")};
    header.playerIndices = {1};
    header.playerTeams = {2};
    header.playerSlots = {4};
    header.maxPlayers = 8;
    header.speechFile = WideString("missions/x/x.txt");
    header.nameKey = WideString("name");
    header.authorKey = WideString("author");
    header.descriptionKey = WideString("description");
    // An image of width 0 is enough to tell a stored picture from none: the read has to return an
    // object and not null.
    header.picture = halcyx::ImageZAR::constructEmpty();
    // The three flags are the opposite of their reset values of 0, 1 and 1, so a flag missing from
    // the record would show up in the copy.
    header.teamsOnly = 1;
    header.allowChooseSquad = 0;
    header.hasPointsLimit = 0;
    Written w;
    ASSERT_TRUE(header.write(w.out));

    MissionHeader back;
    BIStream in = readerOf(w.bytes());
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.gameType, 3);
    EXPECT_EQ(back.teamIndices, header.teamIndices);
    EXPECT_EQ(back.teamNames[1].toUtf8(), "Gold");
    EXPECT_EQ(back.playerSlots, header.playerSlots);
    EXPECT_EQ(back.maxPlayers, 8);
    EXPECT_EQ(back.speechFile.toUtf8(), "missions/x/x.txt");
    EXPECT_EQ(back.descriptionKey.toUtf8(), "description");
    ASSERT_TRUE(back.picture);
    EXPECT_EQ(back.picture->width(), 0);
    EXPECT_EQ(back.teamsOnly, 1);
    EXPECT_EQ(back.allowChooseSquad, 0);
    EXPECT_EQ(back.hasPointsLimit, 0);
    // peek gives -1 at the end of the stream, so the read consumed what the write produced, down
    // to the last byte.
    EXPECT_EQ(in.peek(), -1) << "nothing is left over";
}

TEST(MissionHeaderRecord, AWrongTagOrACountBeyondTheFileIsRefused)
{
    Written wrong;
    writeTag(wrong.out, "<mnob>", 8);
    // A count of strings no file of this size can hold: refused before any room is made.
    Written huge;
    writeTag(huge.out, "<mph>", 8);
    huge.out.writeUInt(0x7FFFFFFFu);
    // Both refusals must leave the header marked as not valid and without team names, whether the
    // tag or the first count was at fault.
    for (const std::string& bytes : {wrong.bytes(), huge.bytes()}) {
        MissionHeader header;
        BIStream in = readerOf(bytes);
        EXPECT_FALSE(header.read(in));
        EXPECT_EQ(header.valid, 0);
        EXPECT_TRUE(header.teamNames.empty());
    }
}

TEST(MissionHeaderRecord, GameTypeRules)
{
    struct Case {
        int32_t gameType;
        uint8_t hasPointsLimit;
        uint8_t teamsOnly;
        bool teamGame;
        bool teamsOnlyGame;
    };
    // For type 0 the header's flags decide: hasPointsLimit makes it a team game, teamsOnly a
    // teams-only one. In the other rows the type overrides them: type 2 is no team game although
    // hasPointsLimit is 1, and type 3 is both with both flags at 0.
    const Case cases[] = {
        {0, 1, 0, true, false}, {0, 0, 1, false, true}, {1, 0, 0, true, false},
        {2, 1, 0, false, true}, {3, 0, 0, true, true},  {4, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        MissionHeader header;
        header.gameType = c.gameType;
        header.hasPointsLimit = c.hasPointsLimit;
        header.teamsOnly = c.teamsOnly;
        EXPECT_EQ(header.isTeamGame(), c.teamGame) << c.gameType;
        EXPECT_EQ(header.isTeamsOnly(), c.teamsOnlyGame) << c.gameType;
    }
}

TEST(MissionHeaderRecord, GameTypeNamesClampTheType)
{
    halcyx::fileManager.create();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    language.load(WideString("locale"));
    // Types run from 0 to 4, so 7 is named like 4 and, further down, -3 like 0.
    EXPECT_EQ(gameTypeDisplayName(7).toUtf8(), gameTypeDisplayName(4).toUtf8());
    EXPECT_EQ(gameTypeDisplayName(4).toUtf8(), language.text(WideString("name_mm_scavengerHunt")).toUtf8());
    // Guards the comparisons above, which two empty texts would pass as well.
    EXPECT_FALSE(gameTypeDisplayName(4).isEmpty());
    EXPECT_EQ(gameTypeDisplayName(-3).toUtf8(), language.text(WideString("name_mm_normal")).toUtf8());
    EXPECT_EQ(gameTypeDescription(2).toUtf8(), language.text(WideString("desc_mm_assault")).toUtf8());
    halcyx::fileManager.setSearchPath(WideString());
}

class MissionListing : public test::WorldFixture {};

// The body of a mission of a version: the saved-game byte where the version has one, then a header.
std::string missionBody(int32_t version, uint8_t savedByte = 0)
{
    Written w;
    // In these two versions the header comes second, so a listing has to get past this byte first,
    // and a 1 in it marks a saved game.
    if (version == 60 || version == 61)
        w.out.writeByte(savedByte);
    MissionHeader header;
    // Type 1 and five players differ from the reset values of 0 and 2, so a header that was read
    // can be told from one that was only reset.
    header.gameType = 1;
    header.maxPlayers = 5;
    header.write(w.out);
    return w.bytes();
}

TEST_F(MissionListing, OnlyMissionsWithAHeaderAreListed)
{
    struct Case {
        int32_t version;
        uint8_t savedByte;
        bool listed;
    };
    // Version 53 is refused because missions carry a header only from 54 on, 61 because its byte
    // is 1, and 71 because 70 is the newest version accepted.
    const Case cases[] = {{53, 0, false}, {54, 0, true}, {60, 0, true}, {61, 1, false},
                          {62, 0, true},  {70, 0, true}, {71, 0, false}};
    for (const Case& c : cases) {
        MissionHeader header;
        header.maxPlayers = 9;
        halcyx::RefPtr<halcyx::File> file =
            test::fileOf(test::worldFile(c.version, missionBody(c.version, c.savedByte)));
        EXPECT_EQ(World::readMissionHeaderFrom(file.get(), header), c.listed) << c.version;
        // The 9 set beforehand must be gone either way: a listed mission brings its own 5, a
        // refused one leaves the reset value 2.
        EXPECT_EQ(header.maxPlayers, c.listed ? 5 : 2) << c.version;
    }
}

TEST_F(MissionListing, SavedGamesAndMissingFilesAreNotListed)
{
    test::ScratchFolder folder;
    Written save;
    test::writeTag(save.out, "<saveh>", 2);
    folder.write("missions/a.mis", test::worldFile(70, missionBody(70)));
    // The mission part is the same as in the file above, so the saved game's tag in front of it is
    // the only reason for the refusal.
    folder.write("saves/a.sav", save.bytes() + test::worldFile(70, missionBody(70)));
    MissionHeader header;
    EXPECT_TRUE(World::readMissionHeader(WideString("missions/a.mis"), header));
    EXPECT_FALSE(World::readMissionHeader(WideString("saves/a.sav"), header));
    EXPECT_FALSE(World::readMissionHeader(WideString("missions/none.mis"), header));
    // The first read put type 1 into this shared header; finding 0 shows that a refused read
    // resets it and does not leave the last mission's data behind.
    EXPECT_EQ(header.gameType, 0);
}

TEST_F(MissionListing, WritingTheHeaderListsEnabledTeamsAndHumanSeats)
{
    world().teams[2].enabled = 0;
    const int32_t human = addPlayer(4, Player::ControlHuman);
    world().players[static_cast<size_t>(human)].info.colour = 6;
    world().players[static_cast<size_t>(human)].name = WideString("Ann");
    addPlayer(5, Player::ControlComputer);
    Written w;
    ASSERT_TRUE(world().writeMissionHeader(w.out));
    // Team 2 is missing because it was disabled, and the list starts at 1, so team 0 is not
    // offered.
    EXPECT_EQ(world().header.teamIndices, (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8}));
    // Seat 1 is already in the fixture's world, with team 0 and colour 0. The added human follows
    // with team 4 and colour 6, the colour being what is stored as the slot. The computer's seat
    // is left out.
    EXPECT_EQ(world().header.playerIndices, (std::vector<int32_t>{1, human}));
    EXPECT_EQ(world().header.playerTeams, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(world().header.playerSlots, (std::vector<int32_t>{0, 6}));
    EXPECT_EQ(world().header.playerNames[1].toUtf8(), "Ann");
}

TEST_F(MissionListing, OpeningAMissingFileRaisesOpenAndAnUpperCaseSavIsASavedGame)
{
    test::ScratchFolder folder;
    try {
        world().openMission(WideString("saves/GONE.SAV"), true, nullptr);
        FAIL() << "no exception";
    } catch (const halcyx::Exception& error) {
        EXPECT_EQ(error.message().toUtf8(),
                  XMissionRead::raise(WideString("Open"), WideString("saves/GONE.SAV"), -1).toUtf8());
    }
    // Mode and path are set before the file is opened, so they stay changed even though the open
    // failed. The next call, for a name ending in .mis, brings the mode back to 0.
    EXPECT_EQ(World::savedGameMode, 1);
    EXPECT_EQ(World::missionPath.toUtf8(), "saves/GONE.SAV");
    EXPECT_THROW(world().openMission(WideString("missions/gone.mis"), true, nullptr), XMissionRead);
    EXPECT_EQ(World::savedGameMode, 0);
}

TEST_F(MissionListing, OpeningAMissionReadsItsHeaderAndRefusesAFileOfAnotherKind)
{
    test::ScratchFolder folder;
    // The header, then a small empty map: what a read of the header and the map takes.
    halcyx::MapManager map;
    map.buildGrid(halcyx::IntegerBox{{0, 0, 0}, {256, 0, 256}});
    Written mapBlock;
    ASSERT_TRUE(map.write(mapBlock.out, nullptr, 0, 200, 1000));
    folder.write("missions/m.mis", test::worldFile(70, missionBody(70) + mapBlock.bytes()));
    folder.write("missions/bad.mis", test::worldFile(71, missionBody(70)));
    // With false the read ends after the map, so a file that holds nothing beyond it can be
    // opened.
    world().openMission(WideString("missions/m.mis"), false, nullptr);
    EXPECT_EQ(world().header.maxPlayers, 5);
    EXPECT_EQ(world().header.valid, 1);
    EXPECT_TRUE(world().isMapEnabled());
    // The header inside is a good one; version 71 on the outer tag is enough for the refusal.
    EXPECT_THROW(world().openMission(WideString("missions/bad.mis"), true, nullptr), XMissionRead);
}

// Sets up the state in which setUpBriefing does its work: a session running, no saved game, and a
// header that names a speech file. briefingSoundPath and savedGameMode are static in World, so
// they are set here and not left to whatever an earlier test put in them.
class Briefing : public test::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        World::briefingSoundPath = WideString();
        World::savedGameMode = 0;
        world().sessionFlag = 1;
        world().header.speechFile = WideString("missions/demo/demo.txt");
    }
};

TEST_F(Briefing, TheFirstBriefingKeyInKeyOrderGoesToTheBriefingsPage)
{
    // ZULU goes in first, so picking by order of insertion would give the wrong text. ALPHA_BRIEF
    // and MISSION_AAA both sort ahead of MISSION_ALPHA_BRIEF, but one lacks the prefix and the
    // other the ending, so neither may win.
    world().speechText.insert(WideString("MISSION_ZULU_BRIEF"), WideString("last"));
    world().speechText.insert(WideString("MISSION_ALPHA_BRIEF"), WideString("first"));
    world().speechText.insert(WideString("ALPHA_BRIEF"), WideString("not a mission key"));
    world().speechText.insert(WideString("MISSION_AAA"), WideString("no briefing"));
    world().setUpBriefing();
    ASSERT_EQ(world().kadletPageKeys.size(), 1u);
    ASSERT_EQ(world().kadletPageKeys[0].size(), 1u);
    EXPECT_EQ(world().kadletPageKeys[0][0].toUtf8(), "first");
    // The sound's path is the speech file's with its extension replaced by _BRIEF.mp3.
    EXPECT_EQ(World::briefingSoundPath.toUtf8(), "missions/demo/demo_BRIEF.mp3");
    world().setUpBriefing();
    EXPECT_EQ(world().kadletPageKeys[0].size(), 1u) << "a page lists a text once";
}

TEST_F(Briefing, TheCleanSoundIsChosenWithTheFilterOnlyWhenItIsThereInsideTheContent)
{
    test::ScratchFolder folder;
    folder.write("missions/demo/demo_BRIEFclean.mp3", "sound");
    // The same name one folder above the content: a speech file climbing out must not reach it.
    folder.write("../outside/demo_BRIEFclean.mp3", "sound");
    world().speechText.insert(WideString("MISSION_DEMO_BRIEF"), WideString("text"));
    // The options are global to the program, so the filter's value is kept here and put back after
    // the loop.
    const bool filter = kyv::options.languageFilter;
    const struct {
        bool filter;
        const char* speechFile;
        const char* sound;
    } cases[] = {
        {true, "missions/demo/demo.txt", "missions/demo/demo_BRIEFclean.mp3"},
        {false, "missions/demo/demo.txt", "missions/demo/demo_BRIEF.mp3"},
        {true, "missions/other/other.txt", "missions/other/other_BRIEF.mp3"},
        {true, "../outside/demo.txt", "../outside/demo_BRIEF.mp3"},
    };
    // The clean sound needs both the filter and the file. The second row has no filter, the third
    // no such file, and the last has both but a path leading out of the content. The plain name is
    // then taken without the file having to exist, since none is written here.
    for (const auto& c : cases) {
        kyv::options.languageFilter = c.filter;
        world().header.speechFile = WideString(c.speechFile);
        world().setUpBriefing();
        EXPECT_EQ(World::briefingSoundPath.toUtf8(), c.sound) << c.speechFile;
    }
    kyv::options.languageFilter = filter;
}

TEST_F(Briefing, NothingOutsideASessionForASavedGameOrWithoutABriefing)
{
    world().speechText.insert(WideString("MISSION_A_BRIEF"), WideString("text"));
    world().sessionFlag = 0;
    // Each of the three calls fails one condition while the others hold: no session, then a saved
    // game, then a briefing key whose text is empty.
    world().setUpBriefing();
    world().sessionFlag = 1;
    World::savedGameMode = 1;
    world().setUpBriefing();
    World::savedGameMode = 0;
    world().speechText.clear();
    // The key has the right form, so only the empty text can keep this briefing from being set up.
    world().speechText.insert(WideString("MISSION_A_BRIEF"), WideString(""));
    world().setUpBriefing();
    EXPECT_TRUE(world().kadletPageNames.empty());
    EXPECT_TRUE(World::briefingSoundPath.isEmpty());
}

} // namespace
} // namespace kyv
