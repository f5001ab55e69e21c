#pragma once
// The events the parameter pickers raise when their dialog was closed with
// Ok: each names the picker as its source and carries the new value. The
// unit and location pickers raise the engine's TextChangedEvent instead.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/stream/ParamChoice.h"
#include "game/entity/stream/QualifiedNumber.h"
#include "game/entity/stream/WideStringPair.h"
#include "halcyx/window/WindowEvent.h"
#include "game/script/PlayerSelection.h"

namespace kyv {

// "player change": a player selection.
class PlayerChangedEvent : public halcyx::WindowEvent {
public:
    static const int32_t eventTypeId;
    PlayerChangedEvent(halcyx::WWindow* source, const PlayerSelection& selection)
        : WindowEvent(source), selection(selection)
    {
    }
    int32_t typeId() const override { return eventTypeId; }
    std::unique_ptr<halcyx::Event> clone() const override;

    PlayerSelection selection;
};

// "number change": a qualified number (a comparison).
class NumberChangedEvent : public halcyx::WindowEvent {
public:
    static const int32_t eventTypeId;
    NumberChangedEvent(halcyx::WWindow* source, const QualifiedNumber& number) : WindowEvent(source), number(number) {}
    int32_t typeId() const override { return eventTypeId; }
    std::unique_ptr<halcyx::Event> clone() const override;

    QualifiedNumber number;
};

// "modifier change": a qualified number read as a modifier.
class ModifierChangedEvent : public halcyx::WindowEvent {
public:
    static const int32_t eventTypeId;
    ModifierChangedEvent(halcyx::WWindow* source, const QualifiedNumber& modifier)
        : WindowEvent(source), modifier(modifier)
    {
    }
    int32_t typeId() const override { return eventTypeId; }
    std::unique_ptr<halcyx::Event> clone() const override;

    QualifiedNumber modifier;
};

// "random change": a random range, minimum then maximum.
class RandomChangedEvent : public halcyx::WindowEvent {
public:
    static const int32_t eventTypeId;
    RandomChangedEvent(halcyx::WWindow* source, const std::array<int16_t, 2>& range) : WindowEvent(source), range(range)
    {
    }
    int32_t typeId() const override { return eventTypeId; }
    std::unique_ptr<halcyx::Event> clone() const override;

    std::array<int16_t, 2> range;
};

// "type change": a quantity type and its name.
class TypeChangedEvent : public halcyx::WindowEvent {
public:
    static const int32_t eventTypeId;
    TypeChangedEvent(halcyx::WWindow* source, const WideStringPair& quantity) : WindowEvent(source), quantity(quantity)
    {
    }
    int32_t typeId() const override { return eventTypeId; }
    std::unique_ptr<halcyx::Event> clone() const override;

    WideStringPair quantity;
};

// "inventory change": the item list's entries as they stood at the change, so
// that each change is delivered with its own list however late it arrives.
class InventoryChangedEvent : public halcyx::WindowEvent {
public:
    static const int32_t eventTypeId;
    InventoryChangedEvent(halcyx::WWindow* source, const std::vector<ParamChoice>& entries)
        : WindowEvent(source), entries(entries)
    {
    }
    int32_t typeId() const override { return eventTypeId; }
    std::unique_ptr<halcyx::Event> clone() const override;

    std::vector<ParamChoice> entries;
};

} // namespace kyv
