// The game data: loading the two table files from small fixtures, the race
// getters and their edges, the AI look-ups and the natural-weapon pick.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../../support/TestFiles.h"
#include "game/core/GameData.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Serves the files it holds (by exact name) from memory.
class TableDevice : public halcyx::FileDevice {
public:
    // A name that is not held gives null, so erasing an entry from files is how a test makes a
    // file missing. Each successful open builds a new StringFile, and adopt takes over the
    // reference of the object just created.
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        const auto found = files.find(std::string(path.c_str()));
        if (found == files.end())
            return nullptr;
        return halcyx::RefPtr<halcyx::File>::adopt(new halcyx::StringFile(halcyx::String(found->second.c_str())));
    }
    // Public so that tests can replace or erase a text between two loads.
    std::map<std::string, std::string> files;
};

// Some entries are irregular and the load test counts on them: x and 0x10 both read as 0, and the
// third row of demeanours_versus_events is one number short.
const char* const kAiTable = "natures = {Aggressive Cautious}\r\n"
                             "demeanours = {Idle Alert Hostile}\r\n"
                             "events = {seeEnemy hearCombat tookDamage caughtThief}\r\n"
                             "starting_demeanours = {0 2 x 0x10}\r\n"
                             "demeanours_versus_events = {{1 2 3} {4 5 6} {7 8}}\r\n"
                             "demeanours_versus_natures = {{10 20 30} {40 50 60}}\r\n";

// A statbase entry holds three rows of seven statistics: minimum, starting and maximum. The
// columns of punch_table are race, index into punch_entities, then the least level, unarmed skill,
// strength and agility. So {2 2 6 80 0 7} gives race 2 entity 2 from level 6, unarmed 80 and
// agility 7. Rows of one race stand together, weakest demand first, because the pick takes the
// last row that is met.
const char* const kRaces = "statbase_Human = {{1,2,3,4,5,6,7} {5,5,5,5,5,5,5} {10,10,10,10,10,10,9}}\r\n"
                           "statbase_Dog = {{2,2,2,2,2,2,2} {6,6,6,6,6,6,6} {12,12,12,12,12,12,12}}\r\n"
                           "locmap_Humanoid = {2,3,1,4,5,6,8,7}\r\n"
                           "locmap_Dog = {2,3,1,0,0,6,8,7}\r\n"
                           "locmap_RobotLifter = {1,2,3,4,5,6,7,8}\r\n"
                           "usable_races = {KYV Dog}\r\n"
                           "punch_entities = {Punch HeavyPunch IronFist Bite}\r\n"
                           "punch_table = {{0 0 0 0 0 0} {0 1 0 0 5 0} {0 2 0 0 8 0} {28 3 0 0 0 0} {41 3 0 0 0 0}"
                           " {2 1 4 50 0 0} {2 2 6 80 0 7} {40 9 0 0 0 0}}\r\n"
                           "kick_entities = {Kick}\r\n"
                           "kick_table = {{0 0 0 0 0 0}}\r\n";

class GameDataTest : public ::testing::Test {
protected:
    // Each test starts with both complete fixtures, served through the global file manager, so
    // load reads them from memory.
    GameDataTest()
    {
        device = halcyx::RefPtr<TableDevice>::adopt(new TableDevice);
        halcyx::fileManager.addDevice(device.get());
        device->files[GameData::AiTableFile] = kAiTable;
        device->files[GameData::RacesFile] = kRaces;
    }
    // The file manager outlives the fixture, so the device has to be taken out again or it would
    // stay registered for later tests. This body runs before the device member releases its
    // reference.
    ~GameDataTest() override { halcyx::fileManager.removeDevice(device.get()); }

    halcyx::RefPtr<TableDevice> device;
};

TEST_F(GameDataTest, FixtureLoadsWithoutWarnings)
{
    // Set up ahead of load so that the count covers whatever load reports.
    halcyx::test::WarningCapture warnings;
    GameData data;
    ASSERT_TRUE(data.load());
    EXPECT_EQ(warnings.count(), 0u) << warnings.text();

    // Every race of trait type Human reads the same rows; a Wolf reads the Dog's.
    for (int32_t race : {0, 2, 15, 44}) {
        const GameData::RaceStats stats = data.getRaceBaseStats(race);
        // The expected numbers fix the column order: 2 is the second entry of the minimum row, and
        // 9 stands only in the last column of the maximum row.
        EXPECT_EQ(stats.minimum.values[Stats::Perception], 2) << race;
        EXPECT_EQ(stats.starting.values[Stats::Luck], 5) << race;
        EXPECT_EQ(stats.maximum.values[Stats::Luck], 9) << race;
        EXPECT_EQ(data.getHitLocationMap(race), (GameData::HitLocationMap{2, 3, 1, 4, 5, 6, 8, 7})) << race;
    }
    const int32_t wolf = data.raceIndexOf(WideString("Wolf"));
    EXPECT_EQ(data.getRaceBaseStats(wolf).maximum.values[Stats::Strength], 12);
    EXPECT_EQ(data.getHitLocationMap(wolf), (GameData::HitLocationMap{2, 3, 1, 0, 0, 6, 8, 7}));
    // The lifter robot's map is read under its column-1 name.
    EXPECT_EQ(data.getHitLocationMap(22), (GameData::HitLocationMap{1, 2, 3, 4, 5, 6, 7, 8}));
    // Races without rows keep zeros.
    EXPECT_EQ(data.getRaceBaseStats(16).maximum.values[Stats::Strength], 0);
    EXPECT_EQ(data.getHitLocationMap(16), GameData::HitLocationMap{});

    EXPECT_EQ(data.usableRaces.size(), 2u);
    // An entry that does not read as a plain number becomes 0 and keeps its place, so the later
    // entries are not shifted.
    EXPECT_EQ(data.startingDemeanours, (std::vector<int32_t>{0, 2, 0, 0}));
    // Name look-ups compare case for case and give -1 when nothing matches.
    EXPECT_EQ(data.eventIndexOf(WideString("caughtThief")), 3);
    EXPECT_EQ(data.eventIndexOf(WideString("CaughtThief")), -1);
    EXPECT_EQ(data.natureIndexOf(WideString("Cautious")), 1);
    EXPECT_EQ(data.natureIndexOf(WideString("Brave")), -1);
    // The second argument picks the row and the first the column: (2, 1) is the third number of {4
    // 5 6}. A row or column outside the table gives -1.
    EXPECT_EQ(data.demeanourVersusEvent(2, 1), 6);
    EXPECT_EQ(data.demeanourVersusEvent(2, 2), -1); // the short row
    EXPECT_EQ(data.demeanourVersusEvent(0, 3), -1);
    EXPECT_EQ(data.demeanourVersusEvent(-1, 0), -1);
    EXPECT_EQ(data.demeanourVersusNature(0, 1), 40);
}

TEST_F(GameDataTest, MissingFilesGiveFalseAndTheirWarning)
{
    struct Case {
        const char* missing;
        const char* warning;
    };
    const Case cases[] = {{GameData::AiTableFile, "Couldnt find file aitables.txt"},
                          {GameData::RacesFile, "Couldnt find file races.txt"}};
    for (const Case& c : cases) {
        // The text is kept and put back at the end of the pass, so that exactly one file is
        // missing each time and the warning can be tied to it.
        const std::string kept = device->files[c.missing];
        device->files.erase(c.missing);
        halcyx::test::WarningCapture warnings;
        GameData data;
        EXPECT_FALSE(data.load()) << c.missing;
        EXPECT_TRUE(warnings.saw(c.warning)) << warnings.text();
        device->files[c.missing] = kept;
    }
}

TEST_F(GameDataTest, EmptyOrMalformedTablesWarnAndLoadingGoesOn)
{
    struct Case {
        const char* file;
        const char* text;
        const char* warning;
    };
    // The first two texts are well formed but leave out other tables, which is reported as an
    // empty table. The last two break the shape: statbase rows of three numbers and one number
    // instead of three rows of seven, and a semicolon inside a list of eight.
    const Case cases[] = {
        {GameData::AiTableFile, "natures = {A}\r\n", "GameData read in empty AI Table!"},
        {GameData::RacesFile, "usable_races = {KYV}\r\n", "GameData read in empty Table!"},
        {GameData::RacesFile, "statbase_Human = {{1,2,3} {4}}\r\n", "malformed statbase_Human"},
        {GameData::RacesFile, "locmap_Humanoid = {1,2,3;4,5,6,7,8}\r\n", "malformed locmap_Humanoid"},
    };
    for (const Case& c : cases) {
        const std::string kept = device->files[c.file];
        device->files[c.file] = c.text;
        halcyx::test::WarningCapture warnings;
        GameData data;
        // Unlike a missing file, bad or absent content does not make load answer false, so a
        // caller learns of it from the warnings.
        EXPECT_TRUE(data.load()) << c.text;
        EXPECT_TRUE(warnings.saw(c.warning)) << warnings.text();
        // A malformed row stays zero instead of keeping half a row.
        if (std::string(c.file) == GameData::RacesFile) {
            // Holds for each of the race texts, because the rows of race 0 are either malformed or
            // absent in them.
            EXPECT_EQ(data.getRaceBaseStats(0).minimum.values[0], 0);
            EXPECT_EQ(data.getHitLocationMap(0)[0], 0);
        }
        device->files[c.file] = kept;
    }
}

TEST_F(GameDataTest, RaceNamesAndGetterEdges)
{
    // There is no call to load here: race names and the type columns answer without the table
    // files.
    GameData data;
    EXPECT_EQ(data.raceIndexOf(WideString("Hulker")), 9);
    EXPECT_EQ(data.raceIndexOf(WideString("hulker")), -1);
    EXPECT_EQ(data.raceIndexOf(WideString("KYV")), 0);
    // This is the last race, which makes 46, used below, the first index past the end.
    EXPECT_EQ(data.raceIndexOf(WideString("UniqueOther")), 45);
    EXPECT_EQ(data.raceIndexOf(WideString("")), -1);
    // This is the physical type of race 22 and not a race name, so the look-up must not find it.
    EXPECT_EQ(data.raceIndexOf(WideString("RobotLoadLifter")), -1);

    struct Case {
        // A pointer to member lets one loop run the same checks over getters that share this
        // signature.
        WideString (GameData::*getter)(int32_t) const;
        int32_t race;
        const char* answer;
        const char* warning; // null: none
    };
    // The fallback for a bad index depends on the getter: the physical and race types fall back to
    // Humanoid, the trait type and taunt to None. Each also warns with the name of the getter that
    // was called.
    const Case cases[] = {
        {&GameData::getPhysicalType, 22, "RobotLoadLifter", nullptr},
        {&GameData::getPhysicalType, 31, "GiantRat", nullptr},
        {&GameData::getPhysicalType, -1, "Humanoid", "Invalid race index given to GameData::getPhysicalType"},
        {&GameData::getRaceType, 22, "RobotLifter", nullptr},
        {&GameData::getRaceType, 46, "Humanoid", "Invalid race index given to GameData::getRaceType"},
        {&GameData::getTraitType, 41, "Dog", nullptr},
        {&GameData::getTraitType, 46, "None", "Invalid race index given to GameData::getTraitType"},
        {&GameData::getRacialTaunt, 20, "Robot", nullptr},
        {&GameData::getRacialTaunt, -5, "None", "Invalid race index given to GameData::getRacialTaunt"},
        {&GameData::getSoundType, 17, "babHornmaw", nullptr},
    };
    for (const Case& c : cases) {
        halcyx::test::WarningCapture warnings;
        EXPECT_EQ((data.*c.getter)(c.race).toUtf8(), c.answer) << c.race;
        if (c.warning != nullptr)
            EXPECT_TRUE(warnings.saw(c.warning)) << warnings.text();
        else
            EXPECT_EQ(warnings.count(), 0u) << warnings.text();
    }

    halcyx::test::WarningCapture warnings;
    // A bad index gives a zero-filled result along with the warning, so the caller still gets a
    // value of the full size.
    EXPECT_EQ(data.getHitLocationMap(46), GameData::HitLocationMap{});
    EXPECT_EQ(data.getRaceBaseStats(-1).maximum.values[Stats::Luck], 0);
    EXPECT_TRUE(warnings.saw("Invalid race index given to GameData::getHitLocationMap"));
    EXPECT_TRUE(warnings.saw("Invalid race index given to GameData::getRaceBaseStats"));
}

TEST_F(GameDataTest, UnarmedPickTakesTheLastRowWhoseMinimumsAreMet)
{
    GameData data;
    // Needed here, unlike for the race names, because the unarmed rows come from the races file.
    ASSERT_TRUE(data.load());
    struct Case {
        const char* race;
        int32_t level, unarmed, strength, agility;
        // Index into punch_entities, or -1 when no attack can be named.
        int32_t punch;
        const char* warning;
    };
    // A KYV of strength 6 meets the rows asking for 0 and 5 but not the one asking for 8, so the
    // second row gives entity 1. A fighter who meets no row still gets the first row of the race.
    // The look-up has two stages, race name to index and index to rows, and the warning tells
    // which one failed: Hulker is a known race without rows, Goblin is no race. Kadlet has a row,
    // but its entity 9 lies beyond the four names.
    const Case cases[] = {
        {"KYV", 1, 0, 4, 5, 0, nullptr},
        {"KYV", 1, 0, 6, 5, 1, nullptr},
        {"KYV", 1, 0, 9, 5, 2, nullptr},
        {"Dog", 1, 0, 1, 1, 3, nullptr},
        {"Wolf", 1, 0, 1, 1, 3, nullptr},
        {"Tribal", 1, 90, 9, 9, 1, nullptr}, // no row is met: the first of the run
        {"Tribal", 5, 60, 0, 0, 1, nullptr}, // the first row
        {"Tribal", 6, 80, 0, 7, 2, nullptr}, // both rows met
        {"Tribal", 6, 80, 0, 6, 1, nullptr}, // agility short of the second
        {"Hulker", 9, 99, 9, 9, -1, "Unable to find race Hulker, in unarmed table"},
        {"Goblin", 1, 0, 0, 0, -1, "Unable to find race Goblin, in race table. Entity:Zed"},
        {"hulker", 1, 0, 0, 0, -1, "Unable to find race hulker, in race table"},
        {"", 1, 0, 0, 0, -1, "No race set for entity:Zed"},
        {"Kadlet", 1, 0, 0, 0, -1, "Unarmed table row of race Kadlet names entity 9"},
    };
    for (const Case& c : cases) {
        halcyx::test::WarningCapture warnings;
        GameData::UnarmedFighter f;
        f.raceName = WideString(c.race);
        f.entityName = WideString("Zed");
        f.level = c.level;
        f.unarmed = c.unarmed;
        f.strength = c.strength;
        f.agility = c.agility;
        EXPECT_EQ(data.punchEntityFor(f), c.punch) << c.race << " " << c.strength;
        if (c.warning != nullptr)
            EXPECT_TRUE(warnings.saw(c.warning)) << warnings.text();
        else
            EXPECT_EQ(warnings.count(), 0u) << warnings.text();
    }
    // Dog has a punch row, but the kick table holds race 0 alone, so the same race fails here. The
    // fighter's other fields can stay at their defaults because no row is there to compare them
    // with.
    GameData::UnarmedFighter dog;
    dog.raceName = WideString("Dog");
    halcyx::test::WarningCapture warnings;
    EXPECT_EQ(data.kickEntityFor(dog), -1);
    EXPECT_TRUE(warnings.saw("Unable to find race Dog, in unarmed table"));
}

} // namespace
} // namespace kyv
