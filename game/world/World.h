#pragma once
// The least of the world that start-up and the shell need: the current
// world, its map, its message handler and the two session flags. The world
// subsystem replaces this with the full world.
#include <cstdint>
#include <functional>
#include <memory>

#include "halcyx/string/WideString.h"
#include "halcyx/map/MapManager.h"

namespace kyv {

class World {
public:
    // Receives the texts of logMessage (the in-game screen's message list).
    using MessageHandler = std::function<void(const halcyx::WideString& text, int32_t level)>;

    // The map of the world.
    halcyx::MapManager& map() { return map_; }
    // Hands the text and the level to the message handler; nothing without one.
    void logMessage(const halcyx::WideString& text, int32_t level);
    // Sets (or with an empty function removes) the message handler.
    void setMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }

    uint8_t sessionFlag = 0;
    uint8_t editorMode = 0;

private:
    halcyx::MapManager map_;
    MessageHandler messageHandler_;
};

// The current world; null before start-up and after shut-down.
extern std::unique_ptr<World> currentWorld;

// Replaces the current world by a new one that takes over the two flags and
// the render of the old world's map; nothing when there is no current world.
void recreateWorld();

} // namespace kyv
