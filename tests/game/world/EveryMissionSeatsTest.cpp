// Every built mission the lobby offers to more than one player seats as many
// players as it takes, each with his squad (never as an observer), whether
// they leave their teams to the game or choose them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/entity/CharacterRecords.h"
#include "game/net/LobbyRules.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv {
namespace {

using halcyx::WideString;

const char* const kSeatedSquad[] = {"entities/squad/demo/soldier_1.ent", "entities/squad/demo/soldier_2.ent"};

class EveryMissionSeatsTest : public test::BuiltContentFixture {
protected:
    // The built missions below "missions", by their paths in the content.
    static std::vector<std::string> builtMissions()
    {
        namespace fs = std::filesystem;
        const fs::path core = fs::path(KYV_DATA_DIR) / "core";
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(core / "missions"))
            if (entry.is_regular_file() && entry.path().extension() == ".mis")
                found.push_back(fs::relative(entry.path(), core).generic_string());
        std::sort(found.begin(), found.end());
        return found;
    }
    // A unit file in a character's wrapping, as a peer's squad arrives.
    static halcyx::RefPtr<halcyx::File> character(const char* path)
    {
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString(path), halcyx::openRead);
        EXPECT_TRUE(file) << path;
        if (!file)
            return file;
        std::string bytes(static_cast<size_t>(file->length()), '\0');
        file->read(bytes.data(), file->length());
        auto wrapped = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        halcyx::BOStream out(wrapped.get(), true);
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(CharacterRecordTag), CharacterRecordVersion},
                                  out);
        out.writeByte(CharacterEntityForm);
        out.write(bytes.data(), static_cast<int32_t>(bytes.size()));
        return wrapped;
    }
    // A participant on the team (0: left to the game).
    static SpawnParticipant participant(int32_t id, int32_t team)
    {
        SpawnParticipant made;
        made.record.playerId = id;
        made.record.networked = 1;
        made.record.colour = id;
        made.record.setName(("player " + std::to_string(id)).c_str());
        made.record.team = static_cast<uint16_t>(team);
        for (const char* path : kSeatedSquad)
            made.squad.push_back(character(path));
        return made;
    }
};

TEST_F(EveryMissionSeatsTest, AFullGameSeatsEveryPlayerWithHisSquad)
{
    GameOptions rules;
    rules.setDefaults();
    int32_t offered = 0;
    for (const std::string& mission : builtMissions()) {
        MissionHeader header;
        ASSERT_TRUE(World::readMissionHeader(WideString(mission.c_str()), header)) << mission;
        if (header.maxPlayers < 2)
            continue; // the lobby does not start it with a second player
        ++offered;
        const int32_t count = std::min(header.maxPlayers, 4);
        // Teams left to the game, then each player on the lobby's teams in turn.
        for (bool chosen : {false, true}) {
            if (chosen && header.teamIndices.empty())
                continue;
            world().reset();
            world().openMission(WideString(mission.c_str()), true, nullptr);
            std::vector<SpawnParticipant> players;
            for (int32_t id = 1; id <= count; ++id) {
                const size_t pick = static_cast<size_t>(id - 1) % std::max<size_t>(header.teamIndices.size(), 1);
                players.push_back(participant(id, chosen ? header.teamIndices[pick] : 0));
            }
            const std::string shown = mission + (chosen ? " with teams chosen" : " with teams left to the game");
            EXPECT_EQ(SpawnDriver::run(world(), rules, true, players), 0) << shown;
            std::vector<int32_t> seats;
            for (const SpawnParticipant& player : players) {
                ASSERT_GT(player.seat, 0) << shown;
                const Player& seat = world().players[static_cast<size_t>(player.seat)];
                EXPECT_EQ(seat.info.observer, 0) << shown << ": player " << player.record.playerId << " only watches";
                EXPECT_EQ(seat.memberCount(), 2) << shown << ": player " << player.record.playerId;
                seats.push_back(player.seat);
            }
            std::sort(seats.begin(), seats.end());
            EXPECT_EQ(std::adjacent_find(seats.begin(), seats.end()), seats.end()) << shown << ": a seat taken twice";
        }
    }
    EXPECT_GE(offered, 5) << "the demo, the trigger test, the two lobby missions and the flag yard";
}

} // namespace
} // namespace kyv
