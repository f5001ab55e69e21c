#pragma once
// The actions that move units to tagged places and mark the in-game minimap
// (jam, ping). Each does its work at the start and finishes on its first poll.
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"
#include "script/TriggerAction.h"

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
