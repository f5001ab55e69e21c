/*
 * Answers entity code from public fields that a test fills in, and keeps what the code reports so
 * that the test can compare it afterwards. Constructing the world also makes it the current one,
 * so it has to exist before entity code asks for a world. Queries read the clocks, the light
 * level, the sightings and the alignment table at the moment of the call, so a test can change
 * them between steps. The three reporting calls append to one shared list of strings, which keeps
 * their order across kinds.
 */
#pragma once
// A world for entity tests: settable clocks and session kind, an alignment
// table, and a record of everything entities hand to the world.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/entity/EntityWorld.h"
#include "halcyx/map/MapManager.h"

namespace kyv {

class RecordingEntityWorld : public EntityWorld {
public:
    RecordingEntityWorld()
    {
        // The box is 768 long in x and z, from -256 to 512. The grid is built before the world
        // becomes current, so entities do not meet a map without cells.
        map.buildGrid(halcyx::IntegerBox{{-256, 0, -256}, {512, 256, 512}});
        makeCurrentEntityWorld();
    }

    float entityWorldTime() const override { return worldTime; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }
    bool isMultiplayerGame() const override { return multiplayer; }
    int64_t gameClockMs() const override { return gameClock; }
    int32_t tickNumber() const override { return tick; }
    float getEntityLightLevel(Entity&) override
    {
        // Counting the calls lets a test check how often the light level is asked for, not just
        // which value was used.
        ++lightQueries;
        return light;
    }
    bool recordsSight(EntityHandle viewer, EntityHandle target) override
    {
        // Pairs are ordered: a sighting of B by A does not answer for A seen by B.
        for (const auto& seen : sightings) {
            if (seen.first == viewer && seen.second == target)
                return true;
        }
        return false;
    }
    // The world's rule: 0 with player 0, 10 for the same player, else the table (0 when absent).
    int8_t getPlayerAlignment(int32_t a, int32_t b) override
    {
        // This test comes before the one for equality, so players 0 and 0 give 0 and not 10.
        if (a == 0 || b == 0)
            return 0;
        if (a == b)
            return 10;
        // The key is ordered, so an entry for {1, 2} does not answer {2, 1}. Using find also keeps
        // a query from adding entries to the table.
        auto it = alignment.find({a, b});
        return it != alignment.end() ? it->second : 0;
    }
    void postEntityMessage(EntityHandle source, halcyx::Color32 colour, const halcyx::WideString& text) override
    {
        // Source 7, colour value 255 and the text "hello" are kept as "message 7 255 hello".
        messages.push_back("message " + std::to_string(source.value()) + " " + std::to_string(colour.value()) + " " +
                           text.toUtf8());
    }
    void showFloatText(EntityHandle entity, const halcyx::WideString& text, halcyx::Color32 colour) override
    {
        // The colour is written before the text, the reverse of the parameter order, so this line
        // has the same layout as a message line.
        messages.push_back("float " + std::to_string(entity.value()) + " " + std::to_string(colour.value()) + " " +
                           text.toUtf8());
    }
    void addLogLine(EntityHandle entity, int32_t level, const halcyx::WideString& text, int32_t value1,
                    int32_t value2) override
    {
        // Entity 7, level 2, the text "hit" and the values 3 and 4 give "log 7 2 hit 3 4".
        messages.push_back("log " + std::to_string(entity.value()) + " " + std::to_string(level) + " " + text.toUtf8() +
                           " " + std::to_string(value1) + " " + std::to_string(value2));
    }

    bool multiplayer = false;
    float worldTime = 0.0f;
    int64_t gameClock = 0;
    int32_t tick = 0;
    float light = 0.5f;
    int32_t lightQueries = 0;
    std::vector<std::pair<EntityHandle, EntityHandle>> sightings;
    std::map<std::pair<int32_t, int32_t>, int8_t> alignment;
    std::vector<std::string> messages;
    halcyx::MapManager map;
};

} // namespace kyv
