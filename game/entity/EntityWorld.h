#pragma once
// What an entity asks of the world it lives in: the session kind, the
// clocks, the map, the players' alignment and the in-game screen's hooks.
// The world implements it and makes itself current; entities reach it
// through EntityWorld::current(). The answers here are those of no world:
// single-player, time standing at 0, no map, no relations, nobody listening.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Color32.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Entity;

class EntityWorld {
public:
    EntityWorld() = default;
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;
    // Stops being current when it is.
    virtual ~EntityWorld();

    // The world entities ask now (null: none).
    static EntityWorld* current() { return current_; }
    // Makes a world current (null: none).
    static void setCurrent(EntityWorld* world) { current_ = world; }

    // True in a multiplayer game: entities asked to go leave at once.
    virtual bool isMultiplayerGame() { return false; }
    // The world time in seconds (tick number x seconds per tick).
    virtual float currentWorldTime() { return 0.0f; }
    // The game clock in milliseconds; it stands still in the turn-based modes.
    virtual int64_t gameClockMs() { return 0; }
    // The number of ticks run.
    virtual int32_t tickNumber() { return 0; }
    // Takes a destroyed entity off the map, redrawing its screen area when the map is shown.
    virtual void takeOffMap(Entity& /*entity*/) {}

    // The light at an entity, 0 to 1 (the world's lights; full light without them).
    virtual float getEntityLightLevel(Entity& /*entity*/) { return 1.0f; }
    // True when the world's visibility table records that the viewer sees the target.
    virtual bool recordsSight(EntityHandle /*viewer*/, EntityHandle /*target*/) { return false; }
    // How player a feels about player b, -10 to 10 (0 without players).
    virtual int8_t getPlayerAlignment(int32_t /*a*/, int32_t /*b*/) { return 0; }

    // Posts a game message from an entity: shown by the in-game screen, or queued for it.
    virtual void postEntityMessage(EntityHandle /*source*/, halcyx::Color32 /*colour*/,
                                   const halcyx::WideString& /*text*/)
    {
    }
    // Shows a text over the entity while it is shown (with an in-game screen).
    virtual void showFloatText(EntityHandle /*entity*/, const halcyx::WideString& /*text*/, halcyx::Color32 /*colour*/)
    {
    }
    // Adds a line for the entity to the message log (with an in-game screen).
    virtual void addLogLine(EntityHandle /*entity*/, int32_t /*level*/, const halcyx::WideString& /*text*/,
                            int32_t /*value1*/, int32_t /*value2*/)
    {
    }

private:
    static EntityWorld* current_;
};

} // namespace kyv
