#pragma once
// A door whose leaf swings: open, it still blocks, but with the box the
// swung leaf covers instead of the shut one. Everything else is the door's
// (locks, keys, sensor, sounds, breaking). Its three boxes come from the
// sprite's extents and the door's direction picture; opening and shutting
// first search the box the leaf will take for anything in the way.
#include <array>
#include <cstdint>

#include "game/entity/usable/Door.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class RotatingDoor : public Door {
public:
    static constexpr int32_t RecordVersion = 1;

    // The factory: "RotatingDoor", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeRotatingDoor;

    RotatingDoor();

    // Door's init; the boxes zeroed.
    void init() override;
    // The world editor placed or moved the door: the boxes again.
    void onPlaced() override;
    // The swung box (outwards or inwards) on the map; open and active.
    void markOpen() override;
    // The shut box on the map; shut and not active.
    void markClosed() override;
    // Nothing but the acting unit (or a computer's) stands in the swung box.
    bool canOpen(EntityHandle acting) override;
    // Nothing but the acting unit (or a computer's) stands in the shut box; cuts nobody.
    bool canClose(EntityHandle acting) override;
    // Door's properties; the boxes follow.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Door's record; the boxes follow.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The boxes from the sprite's extents and the direction picture; nothing without a sprite of the map's.
    void computeBoxes();

    halcyx::IntegerBox closedBox;  // the shut leaf
    halcyx::IntegerBox inwardBox;  // swung inwards
    halcyx::IntegerBox outwardBox; // swung outwards
    bool boxesReady = false;       // the boxes were computed from a sprite (not stored)

private:
    // Puts a box on the map as the door's.
    void takeBox(const halcyx::IntegerBox& newBox);
    // True when the box holds nothing but the acting unit (a computer's unit passes at once).
    bool isSweepClear(const halcyx::IntegerBox& sweep, EntityHandle acting);
};

} // namespace kyv
