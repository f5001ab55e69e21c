// The built-in multiplayer missions as two players meet in them: every team
// the lobby offers seats each player with his squad, no generated mission
// lists a team by its raw text key, and every item of the multiplayer
// catalogue is one a character can carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/entity/CharacterRecords.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/MultiplayerItemTable.h"
#include "game/entity/placed/Inventory.h"
#include "game/net/LobbyRules.h"
#include "game/world/ScoreTable.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv {
namespace {

using halcyx::WideString;

const char* const kLobbyMissions[] = {"missions/assault/uphill battle.mis", "missions/skirmish/crossroads.mis"};
// Two members: the tests below expect 2 both as the member count of a seat and as the living of
// each score entry, so a longer squad changes those numbers too.
const char* const kSquad[] = {"entities/squad/demo/soldier_1.ent", "entities/squad/demo/soldier_2.ent"};

class LobbyMissionTest : public test::BuiltContentFixture {
protected:
    // The rules a host starts with.
    static GameOptions hostRules()
    {
        GameOptions rules;
        rules.setDefaults();
        return rules;
    }

    // A unit file in a character's wrapping, as a peer's squad arrives.
    static halcyx::RefPtr<halcyx::File> character(const char* path)
    {
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString(path), halcyx::openRead);
        EXPECT_TRUE(file) << path;
        // The missing file is already noted as a failure; returning the null pointer here keeps
        // length() from being called on it.
        if (!file)
            return file;
        std::string bytes(static_cast<size_t>(file->length()), '\0');
        file->read(bytes.data(), file->length());
        auto wrapped = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        halcyx::BOStream out(wrapped.get(), true);
        // The wrapping is this header, one form byte and then the unit file's bytes unchanged, in
        // that order.
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(CharacterRecordTag), CharacterRecordVersion},
                                  out);
        out.writeByte(CharacterEntityForm);
        out.write(bytes.data(), static_cast<int32_t>(bytes.size()));
        return wrapped;
    }

    // A participant who took the team list's entry (0 the automatic or "no team" entry).
    SpawnParticipant participant(int32_t id, int32_t teamEntry)
    {
        SpawnParticipant made;
        made.record.playerId = id;
        made.record.networked = 1;
        made.record.setName(id == 1 ? "host" : "joiner");
        // Entry 0 stores team 0; the entries after it are shifted by one against teamIndices, so
        // entry 2 takes teamIndices[1]. The header is that of the mission open now, so
        // openMission() must come before this call.
        made.record.team = teamEntry == 0
            ? 0
            : static_cast<uint16_t>(world().header.teamIndices[static_cast<size_t>(teamEntry) - 1]);
        // The files are wrapped anew for each participant, so two players share no file and no
        // reading position.
        for (const char* path : kSquad)
            made.squad.push_back(character(path));
        return made;
    }
};

TEST_F(LobbyMissionTest, EveryTeamTheLobbyOffersSeatsBothPlayersWithTheirSquads)
{
    for (const char* mission : kLobbyMissions) {
        world().reset();
        world().openMission(WideString(mission), true, nullptr);
        const std::vector<WideString> entries = lobby::teamListEntries(world().header, nullptr);
        ASSERT_GE(entries.size(), 3u) << mission << ": the lobby offers the automatic entry and two teams";
        // Each entry for both players, and each player on an entry of his own.
        std::vector<std::pair<int32_t, int32_t>> choices;
        // With three entries this makes nine pairs, from (0, 0) to (2, 2), among them both players
        // on one team and both on the automatic entry.
        for (int32_t a = 0; a < static_cast<int32_t>(entries.size()); ++a)
            for (int32_t b = 0; b < static_cast<int32_t>(entries.size()); ++b)
                choices.emplace_back(a, b);
        for (const auto& [first, second] : choices) {
            // The spawn before this one has filled the world's seats, so each pair starts from the
            // mission opened anew. The participants are made after that, as they look up their
            // teams in its header.
            world().reset();
            world().openMission(WideString(mission), true, nullptr);
            std::vector<SpawnParticipant> players{participant(1, first), participant(2, second)};
            const std::string shown = std::string(mission) + " with the entries " + entries[first].toUtf8() + " and " +
                entries[second].toUtf8();

            EXPECT_EQ(SpawnDriver::run(world(), hostRules(), true, players), 0) << shown;
            for (const SpawnParticipant& player : players) {
                // The run writes the seat into the participants handed to it. A seat of 0 counts
                // as not seated, and the test stops here before using it as an index.
                ASSERT_GT(player.seat, 0) << shown;
                const Player& seat = world().players[static_cast<size_t>(player.seat)];
                EXPECT_EQ(seat.info.observer, 0) << shown << ": player " << player.record.playerId << " watches";
                EXPECT_EQ(seat.memberCount(), 2) << shown << ": player " << player.record.playerId;
            }
            // This holds for two players on the same team as well: they may share the team but not
            // the seat.
            EXPECT_NE(players[0].seat, players[1].seat) << shown;
        }
    }
}

TEST_F(LobbyMissionTest, TheScoreListNamesThePlayersNotTheirSeats)
{
    world().openMission(WideString(kLobbyMissions[0]), true, nullptr);
    std::vector<SpawnParticipant> players{participant(1, 1), participant(2, 2)};
    ASSERT_EQ(SpawnDriver::run(world(), hostRules(), true, players), 0);
    // The flag is set by hand, after the run because only then are the seats known, and before the
    // score entries are read.
    for (SpawnParticipant& player : players)
        world().players[static_cast<size_t>(player.seat)].info.inGame = 1;
    std::vector<std::string> names;
    std::vector<int32_t> alive;
    for (const ScoreEntry& entry : world().scoreTable()->entries()) {
        names.push_back(entry.name.toUtf8());
        alive.push_back(entry.alive);
    }
    // The order of the entries is not under test, so the names are sorted; the living need no
    // sorting, as both numbers are 2. Comparing whole lists also catches an extra entry for a seat
    // nobody took.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"host", "joiner"}));
    EXPECT_EQ(alive, (std::vector<int32_t>{2, 2}));
}

TEST_F(LobbyMissionTest, GeneratedMissionsNameEveryTeamTheyOffer)
{
    for (const char* mission : {"missions/demo/demo.mis", kLobbyMissions[0], kLobbyMissions[1]}) {
        world().reset();
        world().openMission(WideString(mission), true, nullptr);
        std::vector<std::string> offered;
        // Counting starts at 1: team 0 is left out of both loops and may have any name or state.
        for (size_t team = 1; team < world().teams.size(); ++team)
            if (world().teams[team].enabled)
                offered.push_back(world().teams[team].name.toUtf8());
        EXPECT_EQ(offered.size(), 2u) << mission;
        // The teams a trigger or the team lists may still name, offered or not.
        for (size_t team = 1; team < world().teams.size(); ++team) {
            const std::string name = world().teams[team].name.toUtf8();
            EXPECT_FALSE(name.empty()) << mission << ": team " << team;
            // The key would still be found inside the name if no text had taken its place.
            EXPECT_EQ(name.find("misc_teamName"), std::string::npos) << mission << ": team " << team;
        }
    }
}

TEST_F(LobbyMissionTest, EveryCatalogueItemGoesIntoAnInventory)
{
    MultiplayerItemTable catalogue;
    // An empty catalogue would let the loop below pass without checking a single item.
    ASSERT_FALSE(catalogue.items().empty());
    bool weapon = false;
    for (const WideString& path : catalogue.items()) {
        EntityHandle item = loadEntityFile(path, -1);
        ASSERT_TRUE(item.isValid()) << path.toUtf8();
        weapon = weapon || item->isWeapon();
        // Each item gets an inventory of its own, so none is refused because earlier ones took up
        // the room.
        Inventory* pack = Inventory::createInWorld();
        ASSERT_NE(pack, nullptr);
        EntityHandle holder;
        // An empty answer counts as success. The holder goes in unset and is then looked up in the
        // same inventory, so an item that was accepted but not stored fails too.
        EXPECT_TRUE(pack->addItem(item, holder, 1, false).isEmpty()) << path.toUtf8();
        EXPECT_TRUE(pack->holdsItem(holder)) << path.toUtf8();
    }
    EXPECT_TRUE(weapon) << "a character can take a weapon into a multiplayer game";
}

} // namespace
} // namespace kyv
