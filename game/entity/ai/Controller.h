#pragma once
// The entity that drives the units of a computer player. Only what the
// players of the world ask of it is here yet; the AI gives it its behaviour.
#include <cstdint>

#include "game/entity/Entity.h"

namespace kyv {

class Controller : public Entity {
public:
    // The class type ("Controller"); creating it in the world runs init and onSpawn.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        // An AI class: 6, never offered by the entity editor.
        int32_t kind() const override;
    };
    static const ClassType ClassTypeController;

    // An initialised controller, not in a table.
    Controller();

    // A new controller in the current entity table, initialised and spawned; null when it fails.
    static Controller* createInWorld();
    // The controller a handle names; null when stale or not a controller.
    static Controller* fromHandle(EntityHandle handle);

    // Stores the index of the player the controller drives.
    void setPlayerIndex(int32_t index) { playerIndex_ = index; }
    // True: a controller.
    bool isController() override { return true; }
    // Takes over a unit; does nothing yet (false).
    bool addUnit(EntityHandle /*unit*/) override { return false; }
    // Releases a unit; does nothing yet (false).
    bool removeUnit(EntityHandle /*unit*/) override { return false; }
    // The start-of-mission call; does nothing yet.
    void startMission() override {}

    // The controller's class type.
    const Entity::ClassType& getClassType() override;
};

} // namespace kyv
