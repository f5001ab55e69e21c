#pragma once
// What an entity asks of the world it lives in: the world time that its
// think is scheduled by, the frame number its redraw stamps carry and the
// map it stands on. The entity core sits below the world, so the world
// answers through this interface and makes itself the current one.
#include <cstdint>

namespace halcyx {
class MapManager;
}

namespace kyv {

class EntityWorld {
public:
    EntityWorld() = default;
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;
    // Stops being the current one.
    virtual ~EntityWorld();

    // The world entities live in now (null when none).
    static EntityWorld* current();
    // Makes this the world entities live in.
    void makeCurrentEntityWorld();

    // The world time in seconds (the tick number x 0.07).
    virtual float entityWorldTime() const = 0;
    // The number of the frame being drawn.
    virtual int32_t entityFrameNumber() const = 0;
    // The map the entities stand on.
    virtual halcyx::MapManager& entityMap() = 0;

private:
    static EntityWorld* current_;
};

} // namespace kyv
