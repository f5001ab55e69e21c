// Feeds arbitrary bytes to the property block reader over a record that
// lists every stored kind and a nested record, then writes the record and
// reads the written block back, which must succeed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/entity/stream/EntityStream.h"
#include "game/entity/stream/EntityStreamStruct.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"

using namespace kyv;
using halcyx::WideString;

namespace {

struct FuzzInner : EntityStreamStruct {
    int32_t number = 7;
    std::vector<EntityHandle> handles;
    void describeProperties(EntityStream& s) override
    {
        s.intProperty("number", number, 7, 3, 3);
        s.handleListProperty("handles", handles, {}, 0);
    }
};

struct FuzzRecord : EntityStreamStruct {
    FuzzInner inner;
    bool flag = false;
    float number = 3.5f;
    int32_t count = 10;
    int16_t player = 1;
    QualifiedNumber qualified;
    halcyx::Vector3 colour{0, 0, 1};
    halcyx::SpriteTint tint;
    std::vector<ParamChoice> items;
    halcyx::Matrix34 frame;
    halcyx::Rect box;
    WideString text{"def"};
    WideString choice{"op2"};
    WideStringPair quantity;
    QualifiedNumber modifier{0, 0, 0};
    std::array<int16_t, 2> range{0, 0};
    halcyx::String extra;

    void describeProperties(EntityStream& s) override
    {
        WideStringPair alive;
        alive.initAlive();
        s.structProperty("inner", inner, false);
        s.boolProperty("flag", flag, false, 1, 3);
        s.floatProperty("number", number, 3.5f, 2, 2);
        s.intProperty("count", count, 10, 3, 1);
        s.charProperty("player", player, 1, 17, 2);
        s.qualifiedNumberProperty("qualified", qualified, QualifiedNumber(), 18, 2);
        s.vector3Property("colour", colour, halcyx::Vector3(0, 0, 1), 2);
        s.tintProperty("tint", tint, halcyx::SpriteTint{}, 2);
        s.itemListProperty("items", items, {}, 2);
        s.frameProperty("frame", frame, halcyx::Matrix34(), 0);
        s.rectProperty("box", box, halcyx::Rect{}, 0);
        s.textProperty("text", text, "def", 2);
        s.choiceProperty("choice", choice, "op2", {WideString("op1"), WideString("op2")}, 100, 2);
        s.teamProperty("quantity", quantity, alive, 2);
        s.modifierProperty("", modifier, QualifiedNumber(0, 0, 0), 2);
        s.randomRangeProperty("range", range, {0, 0}, 0);
    }
    void writeExtra(halcyx::BOStream& out) override { out.writeString(extra); }
    void readExtra(halcyx::BIStream& in) override { in.readString(extra); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size)));
    halcyx::BIStream in(file.get(), true);
    FuzzRecord record;
    EntityStream reader;
    reader.readBlock(record, in, false, (size & 1) != 0);

    auto written = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(written.get(), true);
        EntityStream writer;
        if (!writer.writeBlock(record, out, false))
            return 0; // a value too long to store
    }
    halcyx::BIStream back(written.get(), true);
    back.seek(0);
    FuzzRecord again;
    EntityStream rereader;
    if (!rereader.readBlock(again, back, false, false))
        std::abort();
    return 0;
}
