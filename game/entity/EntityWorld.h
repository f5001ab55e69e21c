#pragma once
// What an entity asks of the world it lives in: the world time that its
// think is scheduled by, the frame number its redraw stamps carry and the
// map it stands on. The entity core sits below the world, so the world
// answers through this interface and makes itself the current one.
// Further questions about the session, the clocks, the players' alignment
// and the in-game screen's hooks answer as no world would until the world
// gives them its own answer: single-player, the game clock at 0, tick 0,
// full light, nothing seen, no relations, nobody listening.
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Dictionary;
class MapManager;
} // namespace halcyx

namespace kyv {

class Entity;

class EntityWorld {
public:
    EntityWorld() = default;
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;
    // Stops being the current one.
    virtual ~EntityWorld();

    // The world entities live in now (null when none).
    static EntityWorld* current();
    // Counts the changes of the current world and the ends of worlds: what is
    // worked out from the current world holds while the count stands.
    static uint64_t currentGeneration() { return generation_; }
    // Makes this the world entities live in.
    void makeCurrentEntityWorld();

    // The world time in seconds (the tick number x 0.07).
    virtual float entityWorldTime() const = 0;
    // The number of the frame being drawn.
    virtual int32_t entityFrameNumber() const = 0;
    // The map the entities stand on.
    virtual halcyx::MapManager& entityMap() = 0;

    // True in a multiplayer game: entities asked to go leave at once.
    virtual bool isMultiplayerGame() const { return false; }
    // True while a game is being played in the world (not while it is only edited or shown in a menu).
    virtual bool isGameRunning() const { return false; }
    // True while the world editor's main window exists.
    virtual bool hasWorldEditor() const { return false; }
    // The game clock in milliseconds; it stands still in the turn-based modes.
    virtual int64_t gameClockMs() const { return 0; }
    // The number of ticks run.
    virtual int32_t tickNumber() const { return 0; }
    // True for the unit a running brain extraction holds (none without a world that runs one).
    virtual bool isBrainExtractionSubject(EntityHandle /*unit*/) { return false; }
    // The light at an entity, 0 to 1.
    virtual float getEntityLightLevel(Entity& /*entity*/) { return 1.0f; }
    // The ring drawn under a unit for the player at the screen: none, or the ring sprite's index and its colour.
    struct SelectionMarker {
        bool shown = false;
        uint16_t sprite = 0;
        halcyx::ColorVector colour;
    };
    // No ring without a world that knows the player at the screen.
    virtual SelectionMarker selectionMarkerOf(Entity& /*entity*/) { return SelectionMarker{}; }
    // True when the world's visibility table records that the viewer sees the target.
    virtual bool recordsSight(EntityHandle /*viewer*/, EntityHandle /*target*/) { return false; }
    // How player a feels about player b, -10 to 10.
    virtual int8_t getPlayerAlignment(int32_t /*a*/, int32_t /*b*/) { return 0; }
    // The mission's own text table, where entity names look last (null: none).
    virtual const halcyx::Dictionary* missionText() const { return nullptr; }
    // The mission's name for the seat of the player with the index ("" for an index the world has no player of).
    virtual halcyx::WideString playerNameOf(int32_t /*index*/) const { return halcyx::WideString(); }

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
    // Prints a game message for the player (the entity files' complaints); reported only without a screen.
    virtual void printGameMessage(const halcyx::WideString& text);

    // ---- Numbering of a run of clean entity records
    // Answers the next number for an entity written as a clean record, then counts on.
    int32_t nextStreamNumber() { return nextStreamNumber_++; }
    // Appends the entity's table index to the stream index map: its number is its position there.
    void recordStreamIndex(EntityHandle handle);
    // The entity read under a stream number; null for 0 or less, a number past the map, index 0 or an empty slot.
    EntityHandle entityForStreamIndex(int32_t number);
    // Starts a run of records: the map holds only the null entity and the counter stands at 1.
    void resetStreamNumbering();
    // The stream index map (stream number to table index).
    const std::vector<int32_t>& streamIndexMap() const { return streamIndexMap_; }

private:
    static EntityWorld* current_;
    static uint64_t generation_;
    int32_t nextStreamNumber_ = 1;
    std::vector<int32_t> streamIndexMap_{0};
};

} // namespace kyv
