#pragma once
// The least of the world that start-up, the shell and the game's dialogs
// need: the current world, its map, its entity table, its message handler,
// the two session flags, the game time, the player table and the mission
// text table. The world subsystem replaces this with the full world.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/entity/EntityTable.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/world/Player.h"
#include "halcyx/text/Dictionary.h"

#include "halcyx/string/WideString.h"
#include "halcyx/map/MapManager.h"

namespace kyv {

class World {
public:
    // Receives the texts of logMessage (the in-game screen's message list).
    using MessageHandler = std::function<void(const halcyx::WideString& text, int32_t level)>;

    // A world without entities whose table handles resolve through.
    World();
    // Deletes the entities before the map they stand on.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The map of the world.
    halcyx::MapManager& map() { return map_; }
    // Hands the text and the level to the message handler; nothing without one.
    void logMessage(const halcyx::WideString& text, int32_t level);
    // Sets (or with an empty function removes) the message handler.
    void setMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }

    // Appends the handles of all live entities in table order, without the null entity.
    void collectEntityHandles(std::vector<EntityHandle>& handles) const;
    // The player with the index, or null when the index names no player record.
    const Player* findPlayer(int32_t index) const;

    uint8_t sessionFlag = 0;
    uint8_t editorMode = 0;
    // Seconds of game time: the ticks run times the tick length; it stands
    // still while the world does not tick.
    float gameTime = 0.0f;
    // The players in the order of their index.
    std::vector<Player> players;
    // The mission's own texts, consulted for entity names and descriptions.
    halcyx::Dictionary missionText;
    // The entities; slot 0 holds the null entity.
    EntityTable entities;

private:
    halcyx::MapManager map_;
    MessageHandler messageHandler_;
};

// The current world; null before start-up and after shut-down.
extern std::unique_ptr<World> currentWorld;

// The current world's game time; 0 while no world exists.
float currentGameTime();

// Replaces the current world by a new one that takes over the two flags and
// the render of the old world's map; nothing when there is no current world.
void recreateWorld();

} // namespace kyv
