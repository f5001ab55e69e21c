// The keyed "<esh>" block: only changed values stored, entries found by
// name and checked by kind and length, damaged blocks, and the checksum stream.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "StreamFixtures.h"

namespace kyv {
namespace {

using halcyx::WideString;
using streamtest::BlockBuilder;

// One property of every stored kind, with non-default values to set.
struct AllKinds : EntityStreamStruct {
    // The tests change these fields one at a time. Each initial value repeats the default that
    // describeProperties passes for it, so a fresh record counts as unchanged.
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
    std::vector<EntityHandle> handles;
    WideString text{"def"};
    WideString sprite;
    WideString choice{"op2"};
    WideStringPair quantity;
    QualifiedNumber modifier{0, 0, 0};
    std::array<int16_t, 2> range{0, 0};
    streamtest::Inner inner;
    std::string extra;

    // Brings the tint and the quantity to the same defaults that describeProperties compares
    // against. Without this a fresh record could differ from its own defaults and store entries
    // the tests do not expect.
    AllKinds()
    {
        tint.colour = halcyx::ColorVector(1, 1, 1);
        quantity.initAlive();
    }
    // The order of the calls fixes the slot of every property in the editor list:
    // CollectGivesEachKindItsEditorKindAndSlot counts on player at slot 4 and choice at slot 11.
    // The last argument is the visibility: 1 for the world editor, 2 for the entity editor, 3 for
    // both and 0 for neither. A new property belongs at the end unless those slots are changed
    // too.
    void describeProperties(EntityStream& s) override
    {
        static const QualifiedNumber defaultQualified;
        static const halcyx::SpriteTint defaultTint{halcyx::ColorVector(1, 1, 1), 0, 0};
        WideStringPair alive;
        alive.initAlive();
        s.structProperty("inner", inner, false);
        s.boolProperty("flag", flag, false, 1, 2);
        s.floatProperty("number", number, 3.5f, 2, 2);
        s.intProperty("count", count, 10, 3, 3);
        s.charProperty("player", player, 1, 17, 2);
        s.qualifiedNumberProperty("qualified", qualified, defaultQualified, 18, 2);
        s.vector3Property("colour", colour, halcyx::Vector3(0, 0, 1), 2);
        s.tintProperty("tint", tint, defaultTint, 2);
        s.itemListProperty("items", items, {}, 2);
        s.frameProperty("frame", frame, halcyx::Matrix34(), 0);
        s.rectProperty("box", box, halcyx::Rect{}, 0);
        s.handleListProperty("handles", handles, {}, 0);
        s.textProperty("text", text, "def", 2);
        s.spriteProperty("sprite", sprite, "", 2);
        s.choiceProperty("choice", choice, "op2", {WideString("op1"), WideString("op2")}, 100, 2);
        s.teamProperty("quantity", quantity, alive, 2);
        s.modifierProperty("", modifier, QualifiedNumber(0, 0, 0), 2);
        s.randomRangeProperty("range", range, {0, 0}, 0);
    }
    void writeExtra(halcyx::BOStream& out) override
    {
        // An empty text writes nothing at all, so the extra record is then left without a payload
        // of its own.
        if (!extra.empty())
            out.writeString(halcyx::String(extra.c_str()));
    }
    void readExtra(halcyx::BIStream& in) override
    {
        halcyx::String s;
        in.readString(s);
        extra = s.c_str();
    }
};

// Two plain properties under names chosen by the test.
struct Pair : EntityStreamStruct {
    // The reader finds entries by these names, so a test can write under one name and look for
    // another, as RenamedPropertyTakesItsDefault does.
    const char* firstName = "flag";
    const char* secondName = "count";
    int32_t firstKind = 1;
    bool flag = false;
    int32_t count = 10;
    void describeProperties(EntityStream& s) override
    {
        if (firstKind == 1)
            s.boolProperty(firstName, flag, false, 1, 2);
        s.intProperty(secondName, count, 10, 3, 2);
    }
};

// Reads only the header and the list of entries, without applying anything to a record, so a test
// can see which keys were stored and with what length. The result is a map: keys come out sorted,
// and a repeated key appears once.
std::map<WideString, EntityStream::KeyEntry> entriesOf(const std::string& bytes)
{
    // The length is passed along because a block holds zero bytes, the first right after the tag.
    // A plain C string would end there.
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    halcyx::BIStream in(file.get(), true);
    EntityStream stream;
    stream.readHeader(in);
    return stream.keyMap();
}

// Editor kinds are not the stored kinds: the flag is described with 1 and listed as 2, the player
// with 17 and listed as 16.
TEST(PropertyBlock, CollectGivesEachKindItsEditorKindAndSlot)
{
    AllKinds a;
    a.player = 6;
    a.choice = "op1";
    std::vector<ToolBarParam> params;
    EntityStream().collectValues(a, params, 0, false);
    std::vector<int32_t> kinds;
    for (const ToolBarParam& p : params)
        kinds.push_back(p.kind);
    // Fourteen entries for eighteen properties: frame, box, handles and range have visibility 0
    // and are left out. The leading 4 is the number inside the nested record, which takes a slot
    // of its own in place of the record.
    EXPECT_EQ(kinds, (std::vector<int32_t>{4, 2, 3, 4, 16, 17, 6, 10, 9, 5, 11, 12, 19, 21}));
    EXPECT_EQ(params[4].player, 6);
    EXPECT_TRUE(params[11].choice == WideString("op1"));
    EXPECT_EQ(params[11].choiceListHeight, 100);

    // Starts as a copy of slot 4, so the kind and the other fields fit the property and only the
    // player differs. applyValue then has to store 9 in the record and hand back the 6 it
    // replaced.
    ToolBarParam newValue;
    newValue.assign(params[4]);
    newValue.player = 9;
    ToolBarParam oldValue;
    EntityStream().applyValue(a, 4, 0, newValue, oldValue, false);
    EXPECT_EQ(a.player, 9);
    EXPECT_EQ(oldValue.player, 6);
}

TEST(PropertyBlock, DefaultsAloneStoreOnlyTheExtraRecord)
{
    // All three values equal the defaults given below, so none of them may leave an entry in the
    // block.
    struct Flat : EntityStreamStruct {
        int32_t a = 5;
        float b = 1.0f;
        WideString c{"x"};
        void describeProperties(EntityStream& s) override
        {
            s.intProperty("a", a, 5, 3, 2);
            s.floatProperty("b", b, 1.0f, 2, 2);
            s.textProperty("c", c, "x", 2);
        }
    } flat;
    // Starts as false so that the check below passes only if writeBlock reported success.
    bool ok = false;
    const std::string bytes = streamtest::writeBlock(flat, &ok);
    EXPECT_TRUE(ok);
    // The parts are the tag and version as texts, an entry count of 1, then one entry: key with
    // its length, kind, payload length and payload. Escapes are octal, so \13 is 11. The explicit
    // size, 6 + 2 + 4 + 9 + 4 + 4 + 4 = 33, is needed because the text would otherwise end at its
    // first zero byte.
    const std::string expected("<esh>\0"
                               "1\0"
                               "\1\0\0\0"
                               "\5\0\0\0esbin"
                               "\13\0\0\0"
                               "\4\0\0\0"
                               "\0\0\0\0",
                               33);
    EXPECT_EQ(bytes, expected);
}

TEST(PropertyBlock, EveryKindRoundTrips)
{
    // Every field below gets a value other than its default. A value left at its default is not
    // stored for most kinds and would come back right even if its reading were broken.
    AllKinds a;
    a.flag = true;
    // The fractions used here are sums of powers of two, which a float holds exactly, so the
    // checks can compare with plain equality.
    a.number = -2.25f;
    a.count = -7;
    a.player = 4;
    a.qualified = QualifiedNumber(2, -3, 9);
    a.colour = halcyx::Vector3(1, 2, 3);
    a.tint = halcyx::SpriteTint{halcyx::ColorVector(0.5f, 0.25f, 0), 0.75f, 0.125f};
    // The second label has no characters, so the reader must also get past a label of length zero
    // and still find the two numbers behind it.
    a.items = {ParamChoice{WideString("entities/a.ent"), 3, 1}, ParamChoice{WideString(""), 0, 2}};
    a.frame.translation = halcyx::Vector3(4, 5, 6);
    a.frame.rotation.m[1] = 0.5f;
    a.box = halcyx::Rect{1, -2, 3, 4};
    a.handles = {EntityHandle(3, 9), EntityHandle(0xFFFF, 1)};
    a.text = "hello";
    a.sprite = "sprites/x.spr";
    // This text is not among the two offered choices. It must come back unchanged: the offered
    // list does not restrict what is stored.
    a.choice = "not offered";
    a.quantity.second = "blue";
    a.modifier = QualifiedNumber(1, 5, -5);
    // One negative number and one too large for a single byte, to show that both the sign and the
    // full width survive.
    a.range = {-1, 300};
    a.inner.number = 12;
    a.extra = "tail";

    AllKinds b;
    b.handles = {EntityHandle(1, 1)}; // a handle list read appends to what is there
    int32_t end = 0;
    const std::string bytes = streamtest::writeBlock(a);
    ASSERT_TRUE(streamtest::readBlock(b, bytes, &end));
    // The reader must stop exactly behind the block, extra record included, or whatever follows in
    // the same stream would be read from the wrong place.
    EXPECT_EQ(end, static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(b.flag);
    EXPECT_EQ(b.number, -2.25f);
    EXPECT_EQ(b.count, -7);
    EXPECT_EQ(b.player, 4);
    EXPECT_EQ(b.qualified, a.qualified);
    EXPECT_EQ(b.colour.z, 3.0f);
    EXPECT_EQ(b.tint.desaturation, 0.125f);
    EXPECT_EQ(b.tint.colour.g, 0.25f);
    ASSERT_EQ(b.items.size(), 2u);
    EXPECT_FALSE(b.items[0].differs(a.items[0]));
    EXPECT_FALSE(b.items[1].differs(a.items[1]));
    EXPECT_EQ(b.frame.translation.y, 5.0f);
    EXPECT_EQ(b.frame.rotation.m[1], 0.5f);
    EXPECT_EQ(b.box, a.box);
    // The handle that was there before the read stays in front, followed by the two stored ones in
    // their order.
    EXPECT_EQ(b.handles, (std::vector<EntityHandle>{EntityHandle(1, 1), EntityHandle(3, 9), EntityHandle(0xFFFF, 1)}));
    EXPECT_TRUE(b.text == WideString("hello"));
    EXPECT_TRUE(b.sprite == WideString("sprites/x.spr"));
    EXPECT_TRUE(b.choice == WideString("not offered"));
    EXPECT_TRUE(b.quantity == a.quantity);
    EXPECT_EQ(b.modifier, a.modifier);
    EXPECT_EQ(b.range, a.range);
    EXPECT_EQ(b.inner.number, 12);
    EXPECT_EQ(b.extra, "tail");
}

TEST(PropertyBlock, FixedKindsAndNestedRecordsAreStoredEvenAtDefaults)
{
    // Nothing is changed here, so the keys that remain are those written without comparing against
    // a default: the modifier, the quantity, the range, the nested record and the extra entry.
    AllKinds a;
    const auto entries = entriesOf(streamtest::writeBlock(a));
    std::vector<std::string> keys;
    for (const auto& [key, entry] : entries)
        keys.push_back(key.toNarrow().c_str());
    // The order is that of the sorted map, not the order in which the properties are described or
    // written.
    EXPECT_EQ(keys, (std::vector<std::string>{"", "esbin", "inner", "quantity", "range"}));
}

TEST(PropertyBlock, ItemListLengthCountsTwoBytesPerLabelCharacter)
{
    AllKinds a;
    a.items = {ParamChoice{WideString("a"), 1, 0}, ParamChoice{WideString("bc"), 2, 0},
               ParamChoice{WideString(""), 3, 0}};
    const auto entries = entriesOf(streamtest::writeBlock(a));
    // The labels have 1 + 2 + 0 = 3 characters, which makes 6 bytes. The other 40 do not depend on
    // the text: 4 for the item count and 12 for each of the three items.
    EXPECT_EQ(entries.at(WideString("items")).length, 46u);
}

TEST(PropertyBlock, NaNIsNeverWritten)
{
    AllKinds a;
    // NaN compares unequal to everything, so a simple test for "differs from the default" would
    // store it. The entry must be missing instead, and a later read then gives the default.
    a.number = std::numeric_limits<float>::quiet_NaN();
    // One bad component is enough to leave out the whole vector, although the other two are still
    // at their defaults.
    a.colour.x = std::numeric_limits<float>::quiet_NaN();
    const auto entries = entriesOf(streamtest::writeBlock(a));
    EXPECT_EQ(entries.count(WideString("number")), 0u);
    EXPECT_EQ(entries.count(WideString("colour")), 0u);
}

TEST(PropertyBlock, UnusableEntriesGiveDefaultsAndTheNextEntryIsRead)
{
    // The inner lambda captures the number by value because it is called after putInt has
    // returned.
    auto putInt = [](int32_t v) { return [v](halcyx::BOStream& o) { o.writeInt(v); }; };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // In the first three cases an unusable entry stands before a good "count" of 99. Reaching the
    // 99 shows that the reader moves on by the stored length instead of by the size it expected.
    const Case cases[] = {
        {"bool of length 4", BlockBuilder().entry("flag", 1, 4, putInt(1)).entry("count", 3, 4, putInt(99)).bytes()},
        {"bool stored as an int",
         BlockBuilder().entry("flag", 3, 4, putInt(1)).entry("count", 3, 4, putInt(99)).bytes()},
        {"unknown key", BlockBuilder().entry("gone", 3, 4, putInt(1)).entry("count", 3, 4, putInt(99)).bytes()},
        {"item count beyond its payload",
         BlockBuilder()
             .entry("flag", 1, 1, [](halcyx::BOStream& o) { o.writeByte(1); })
             .entry("count", 3, 4, putInt(99))
             .entry("items", 7, 8,
                    [](halcyx::BOStream& o) {
                        o.writeUInt(1000000); // far more items than the payload holds
                        // Together the two writes fill the eight bytes that the entry declares, so
                        // its length is right and only the item count is wrong.
                        o.writeInt(0);
                    })
             .bytes()},
    };
    for (const Case& c : cases) {
        Pair pair;
        pair.flag = true; // a default must replace this
        // Neither the default 10 nor the stored 99, so an untouched field would be noticed.
        pair.count = 0;
        EXPECT_TRUE(streamtest::readBlock(pair, c.bytes)) << c.what;
        EXPECT_EQ(pair.count, 99) << c.what;
        // That case stores a good flag of 1, so the default is not expected there. Pair also has
        // no "items" property, which makes the damaged list just an unknown key in this loop.
        if (std::string(c.what) != "item count beyond its payload") {
            EXPECT_FALSE(pair.flag) << c.what;
        }
    }

    // AllKinds does describe "items", so here the impossible count really is looked at. The old
    // item must go, the list ends up empty, and the read as a whole still succeeds.
    AllKinds damaged;
    damaged.items = {ParamChoice{WideString("x"), 1, 1}};
    EXPECT_TRUE(streamtest::readBlock(damaged, cases[3].bytes));
    EXPECT_TRUE(damaged.items.empty());
    EXPECT_EQ(damaged.count, 99);
}

TEST(PropertyBlock, EntriesAreFoundInAnyOrderAndTheFirstOfARepeatedKeyAnswers)
{
    auto putInt = [](int32_t v) { return [v](halcyx::BOStream& o) { o.writeInt(v); }; };
    auto putFlag = [](halcyx::BOStream& o) { o.writeByte(1); };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each block must give flag true and count 7. In "repeated next in order" the second count
    // stands right behind the flag, so a reader that simply tried the following entry would take
    // 8. The names "countX" and "coun" show that the whole name has to match, not just a common
    // beginning.
    const Case cases[] = {
        {"in order", BlockBuilder().entry("flag", 1, 1, putFlag).entry("count", 3, 4, putInt(7)).bytes()},
        {"reversed", BlockBuilder().entry("count", 3, 4, putInt(7)).entry("flag", 1, 1, putFlag).bytes()},
        {"repeated after", BlockBuilder()
                               .entry("flag", 1, 1, putFlag)
                               .entry("count", 3, 4, putInt(7))
                               .entry("count", 3, 4, putInt(8))
                               .bytes()},
        {"repeated next in order", BlockBuilder()
                                       .entry("count", 3, 4, putInt(7))
                                       .entry("flag", 1, 1, putFlag)
                                       .entry("count", 3, 4, putInt(8))
                                       .bytes()},
        {"longer and shorter names around", BlockBuilder()
                                                .entry("countX", 3, 4, putInt(1))
                                                .entry("flag", 1, 1, putFlag)
                                                .entry("coun", 3, 4, putInt(2))
                                                .entry("count", 3, 4, putInt(7))
                                                .bytes()},
    };
    // A long block (sorted another way) with the repeated key among many others.
    BlockBuilder many;
    many.entry("count", 3, 4, putInt(7));
    // The keys run from k79 down to k0, so they do not arrive sorted, and the wanted "count" lies
    // both before and after them.
    for (int i = 0; i < 80; ++i)
        many.entry(("k" + std::to_string(79 - i)).c_str(), 3, 4, putInt(i));
    many.entry("count", 3, 4, putInt(8)).entry("flag", 1, 1, putFlag);
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({"many keys", many.bytes()});
    for (const Case& c : all) {
        Pair pair;
        pair.count = 0;
        EXPECT_TRUE(streamtest::readBlock(pair, c.bytes)) << c.what;
        EXPECT_TRUE(pair.flag) << c.what;
        EXPECT_EQ(pair.count, 7) << c.what;
    }
    EXPECT_EQ(entriesOf(cases[2].bytes).size(), 2u) << "a repeated key counts once";
    // The block has 83 entries: 80 numbered keys, the flag and "count" twice. The repeated key
    // counts once, which leaves 82.
    EXPECT_EQ(entriesOf(all.back().bytes).size(), 82u);
}

TEST(PropertyBlock, RenamedPropertyTakesItsDefault)
{
    Pair a;
    a.flag = true;
    a.count = 4;
    Pair b;
    // The writer stored 4 under "count", but this record asks for "amount". The result must be the
    // default 10, neither the stored 4 nor the 0 set on the next line.
    b.secondName = "amount";
    b.count = 0;
    EXPECT_TRUE(streamtest::readBlock(b, streamtest::writeBlock(a)));
    EXPECT_TRUE(b.flag);
    EXPECT_EQ(b.count, 10);
}

TEST(PropertyBlock, SkipInstanceKeepsWorldEditorFields)
{
    struct Placed : EntityStreamStruct {
        int32_t placed = 0;
        int32_t plain = 0;
        void describeProperties(EntityStream& s) override
        {
            // Visibility 1 marks the field as belonging to the world editor only, and skipInstance
            // leaves such fields alone. The field after it has visibility 2 and is read as usual.
            s.intProperty("placed", placed, 0, 3, 1);
            s.intProperty("plain", plain, 0, 3, 2);
        }
    } a, b;
    a.placed = 5;
    a.plain = 6;
    // Must survive the read even though the block holds a 5 for it.
    b.placed = 77;
    EXPECT_TRUE(streamtest::readBlock(b, streamtest::writeBlock(a), nullptr, true));
    EXPECT_EQ(b.placed, 77);
    EXPECT_EQ(b.plain, 6);
}

TEST(PropertyBlock, DamagedBlocksFailWithoutReadingOn)
{
    // A block with one sound entry of 99. Since 99 is never expected below, any value taken from a
    // damaged block would show.
    const std::string good = BlockBuilder().entry("count", 3, 4, [](halcyx::BOStream& o) { o.writeInt(99); }).bytes();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Cutting two bytes leaves half of the four-byte payload. The last case declares a huge length
    // and writes no payload at all.
    const Case cases[] = {
        // A count beyond the bytes left is refused before any entry is read
        // (no run of four thousand million reads on a dead stream).
        {"count beyond the bytes",
         BlockBuilder().entry("count", 3, 4, [](halcyx::BOStream& o) { o.writeInt(99); }).count(0xFFFFFFFFu).bytes()},
        {"truncated", good.substr(0, good.size() - 2)},
        {"length beyond the bytes", BlockBuilder().entry("count", 3, 0x7FFFFFF0u, [](halcyx::BOStream&) {}).bytes()},
    };
    for (const Case& c : cases) {
        Pair pair;
        pair.count = 0;
        EXPECT_FALSE(streamtest::readBlock(pair, c.bytes)) << c.what;
        // A failed read still leaves a defined value: the default 10, not the 0 from before.
        EXPECT_EQ(pair.count, 10) << c.what;
    }
}

TEST(PropertyBlock, AnotherTagGivesDefaultsAndAnEmptyExtraRecord)
{
    AllKinds a;
    a.count = 1;
    a.extra = "left";
    std::string bytes = streamtest::writeBlock(a);
    // Position 0 is the opening bracket, so this turns the tag into "<xsh>" and leaves the rest of
    // the block as it was.
    bytes[1] = 'x';
    AllKinds b;
    b.count = 3;
    b.extra = "before";
    streamtest::readBlock(b, bytes);
    // The block holds 1 and the record held 3. Getting 10 shows that neither the stored nor the
    // earlier value is used when the tag is foreign.
    EXPECT_EQ(b.count, 10);
    EXPECT_EQ(b.extra, "");
}

TEST(PropertyBlock, ChecksumHoldsLengthsAndPayloadsThenTheExtraEntry)
{
    struct Summed : EntityStreamStruct {
        // This value equals its default and is still expected in the checksum stream, unlike in a
        // block, where it would be left out.
        int32_t kept = 10;
        int32_t skipped = 2;
        streamtest::Inner inner;
        void describeProperties(EntityStream& s) override
        {
            s.intProperty("kept", kept, 10, 3, 0);
            // The value differs from its default, yet visibility 4 keeps it out of the checksum
            // stream.
            s.intProperty("skipped", skipped, 0, 3, 4);
            s.structProperty("inner", inner, false);
        }
    } summed;
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    EntityStream stream;
    EXPECT_TRUE(stream.writeChecksum(summed, out));
    // Length 4 and value 10 (octal 12) for "kept", without key or kind, then the extra entry in
    // full: 8 + 21 = 29 bytes. The skipped number and the nested record leave no bytes.
    const std::string expected("\4\0\0\0\12\0\0\0"
                               "\5\0\0\0esbin\13\0\0\0\4\0\0\0\0\0\0\0",
                               29);
    EXPECT_EQ(streamtest::bytesOf(file), expected);
}

} // namespace
} // namespace kyv
