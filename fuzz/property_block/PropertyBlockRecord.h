/*
 * Both records describe themselves through one describeProperties method, which hands the stream
 * each field with its name and a fallback value. The target runs that same list for reading and
 * for writing, so a property added there takes part in both directions. The outer record passes
 * the inner one on as a property of its own, and carries one more string outside the list through
 * the extra hooks.
 */
#pragma once
// The record the property block target reads into: every stored property
// kind and a nested record. Shared with the test that writes the target's
// seeds through the same record.
#include <array>
#include <cstdint>
#include <vector>

#include "game/entity/stream/EntityStream.h"
#include "game/entity/stream/EntityStreamStruct.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace fuzzing {

struct FuzzInner : kyv::EntityStreamStruct {
    int32_t number = 7;
    std::vector<kyv::EntityHandle> handles;
    void describeProperties(kyv::EntityStream& s) override
    {
        // The 7 repeats the member's initial value; change both together.
        s.intProperty("number", number, 7, 3, 3);
        s.handleListProperty("handles", handles, {}, 0);
    }
};

struct FuzzRecord : kyv::EntityStreamStruct {
    FuzzInner inner;
    bool flag = false;
    float number = 3.5f;
    int32_t count = 10;
    int16_t player = 1;
    kyv::QualifiedNumber qualified;
    halcyx::Vector3 colour{0, 0, 1};
    halcyx::SpriteTint tint;
    std::vector<kyv::ParamChoice> items;
    halcyx::Matrix34 frame;
    halcyx::Rect box;
    halcyx::WideString text{"def"};
    halcyx::WideString choice{"op2"};
    kyv::WideStringPair quantity;
    kyv::QualifiedNumber modifier{0, 0, 0};
    std::array<int16_t, 2> range{0, 0};
    halcyx::String extra;

    void describeProperties(kyv::EntityStream& s) override
    {
        // The member quantity has no initialiser, so its fallback is this pair, rebuilt on every
        // call.
        kyv::WideStringPair alive;
        alive.initAlive();
        s.structProperty("inner", inner, false);
        s.boolProperty("flag", flag, false, 1, 3);
        // The inner record also has a "number", but an integer starting at 7, where this is a
        // float starting at 3.5.
        s.floatProperty("number", number, 3.5f, 2, 2);
        s.intProperty("count", count, 10, 3, 1);
        s.charProperty("player", player, 1, 17, 2);
        s.qualifiedNumberProperty("qualified", qualified, kyv::QualifiedNumber(), 18, 2);
        s.vector3Property("colour", colour, halcyx::Vector3(0, 0, 1), 2);
        s.tintProperty("tint", tint, halcyx::SpriteTint{}, 2);
        s.itemListProperty("items", items, {}, 2);
        s.frameProperty("frame", frame, halcyx::Matrix34(), 0);
        s.rectProperty("box", box, halcyx::Rect{}, 0);
        s.textProperty("text", text, "def", 2);
        s.choiceProperty("choice", choice, "op2", {halcyx::WideString("op1"), halcyx::WideString("op2")}, 100, 2);
        s.teamProperty("quantity", quantity, alive, 2);
        s.modifierProperty("", modifier, kyv::QualifiedNumber(0, 0, 0), 2);
        s.randomRangeProperty("range", range, {0, 0}, 0);
    }
    // Must mirror readExtra: one string out, one string in, in the same order.
    void writeExtra(halcyx::BOStream& out) override { out.writeString(extra); }
    void readExtra(halcyx::BIStream& in) override { in.readString(extra); }
};

} // namespace fuzzing
