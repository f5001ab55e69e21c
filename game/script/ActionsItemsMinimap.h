#pragma once
// The actions that move units to tagged places and mark the in-game minimap
// (jam, ping). Each does its work at the start and finishes on its first poll.
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"
#include "game/script/TriggerAction.h"

namespace kyv {

// "Move Unit": unit i goes to place i, or to the first place once the places run out.
class ActionMoveUnit : public TriggerAction {
public:
    // Declares the run state, "Move Unit" and "To".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString unit;
    halcyx::WideString place;
};

// "Give Item to NPC" and "Give Item from NPC to Human": a tagged item changes hands. The receiver is
// found before the item leaves its holder: when the action stops, the item stays where it was.
class GiveItemAction : public TriggerAction {
public:
    // Declares the run state, "Unit" and "Item".
    void describeProperties(EntityStream& stream) override;

    halcyx::WideString unit;
    halcyx::WideString item;

protected:
    // The holder gives the item up and the receiver takes what it gave.
    static void handOver(EntityHandle holder, EntityHandle item, EntityHandle receiver);
};

// "Give Item to NPC": from the human player's squad to the first unit of the tag.
class ActionGiveItemToNPC : public GiveItemAction {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;
};

// "Give Item from NPC to Human": from a unit of the tag to the nearest living human unit within 30.
class ActionGiveItemToHuman : public GiveItemAction {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;
};

// "Jam/Unjam Minimap".
class ActionJamMinimap : public TriggerAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    bool jammed = true;
};

// "Ping Minimap": each unit of the tag is marked in the colour.
class ActionPingMinimap : public TriggerAction {
public:
    // Declares the run state, "Ping on unit" and "with color".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;
    // The ping point of a position: each coordinate times 4, truncated toward zero.
    static halcyx::Integer3 pingPoint(const halcyx::Vector3& position);

    halcyx::WideString unit;
    halcyx::Vector3 colour{1.0f, 1.0f, 1.0f};
};

} // namespace kyv
