// The entity's own property list, its "<esh>" blocks and its binary record.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/entity/Physics.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"
#include "tests/game/entity/EntityRecordFixture.h"

using halcyx::Vector3;
using halcyx::WideString;
using kyv::Entity;
using kyv::EntityHandle;
using KeyMap = std::map<WideString, kyv::EntityStream::KeyEntry>;

namespace {

// A block with no entries: every property read from it takes its default.
std::string emptyBlock()
{
    // The bytes are a tagged header of version 1 followed by an entry count of 0, so a reader gets
    // a well-formed block rather than a failed one.
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<esh>"), 1}, out);
    out.writeUInt(0);
    return std::string(file->text().c_str(), file->text().length());
}

// The int payload of a block entry.
int32_t intEntry(const std::string& bytes, const kyv::EntityStream::KeyEntry& entry)
{
    // The bytes are passed with their length because a block holds zero bytes, which would end a
    // plain C string early.
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    halcyx::BIStream in(file.get(), true);
    // The entry's position points at the payload's size, not at the value. For an int that size is
    // 4, and the value follows it.
    in.seek(entry.position);
    EXPECT_EQ(in.readUInt(), 4u);
    return in.readInt();
}

// Collects the names in an ordered set, so a test can compare them with a literal list without
// depending on the order of the entries in the block.
std::set<std::string> keyNames(const KeyMap& keys)
{
    std::set<std::string> names;
    for (const auto& [key, entry] : keys)
        names.insert(key.toUtf8());
    return names;
}

// Gives an entity a value other than the default in every property it keeps.
void setEveryValue(Entity& e)
{
    e.imageRect = halcyx::Rect{1, 2, 3, 4};
    // One bit in each of the two low bytes, so a value cut to a single byte would be noticed.
    e.flags = 0x0102;
    // These fractions, like those of the tint and the engine think time, are exact in binary, so
    // expectEveryValue can compare them with plain equality.
    e.position = Vector3(1.5f, 0.25f, -2.0f);
    e.setCustomName(WideString("Rusty"));
    e.setTagName(WideString("guard"));
    e.markBroken();
    e.setPlayerIndex(3);
    e.sequenceDelay = 80;
    e.tints.layers[kyv::BaseEntity::TintHair].colour = halcyx::ColorVector(0.5f, 0.25f, 0.125f);
    e.tints.layers[kyv::BaseEntity::TintHair].amount = 0.75f;
    e.setNextEngineThink(2.5f);
    // Needs more than 32 bits: the high half is 1 and the low half 0x23456789, so losing either
    // half changes the value.
    e.setNextGameThink(0x123456789LL);
    e.setEntPath(WideString("entities/people/guard.ent"));
}

// Checks what both the block and the binary record must bring back. The image rectangle and the
// frame delay are left to the caller, which checks them for the record alone.
void expectEveryValue(Entity& e)
{
    EXPECT_EQ(e.flags, 0x0102);
    EXPECT_EQ(e.position.x, 1.5f);
    EXPECT_EQ(e.position.y, 0.25f);
    EXPECT_EQ(e.position.z, -2.0f);
    EXPECT_EQ(e.getCustomName().toUtf8(), "Rusty");
    EXPECT_EQ(e.tagName().toUtf8(), "guard");
    EXPECT_TRUE(e.isBroken());
    EXPECT_EQ(e.playerIndex(), 3);
    EXPECT_EQ(e.tints.layers[kyv::BaseEntity::TintHair].colour.g, 0.25f);
    EXPECT_EQ(e.tints.layers[kyv::BaseEntity::TintHair].amount, 0.75f);
    EXPECT_EQ(e.nextEngineThink(), 2.5f);
    EXPECT_EQ(e.nextGameThink(), 0x123456789LL);
    EXPECT_EQ(e.entPath().toUtf8(), "entities/people/guard.ent");
}

// A sprite of one 8-direction animation of two frames and four sequences,
// "default", "walk", "run" and "aim".
halcyx::RefPtr<halcyx::Sprite> makeSprite(const char* name)
{
    auto sprite = halcyx::makeRef<halcyx::Sprite>(WideString(name));
    sprite->setBoundingBox({4, 8, 4});
    auto stand = halcyx::makeRef<halcyx::SpriteAnimation>();
    stand->setName(halcyx::String("stand"));
    // Two frames by eight directions gives sixteen cells, and the loop below gives each of them an
    // extent.
    stand->resize(2, 8);
    for (uint32_t f = 0; f < 2; ++f)
        for (uint32_t r = 0; r < 8; ++r)
            stand->cell(f, r)->extent = halcyx::Rect{0, 0, 4, 4};
    sprite->addAnimation(stand.get());
    // The order of the names fixes the indices the tests rely on: "default" is 0 and "aim" is 3.
    for (const char* sequence : {"default", "walk", "run", "aim"}) {
        sprite->setSequenceFrame(0, 0, 0, WideString(sequence));
        sprite->setSequenceFrame(1, 1, 0, WideString(sequence));
    }
    return sprite;
}

using EntityPropertiesTest = entitytest::EntityRecordTest;

TEST_F(EntityPropertiesTest, NextGameThinkIsStoredAsLowThenHighHalf)
{
    struct Case {
        int64_t value;
        int32_t low;
        int32_t high;
    };
    // The first value splits into low 2 and high 1. With -1 both halves read as -1 when taken as
    // signed ints. The last has a low half of 0, so its entry is missing and the reader has to
    // supply the 0 itself.
    for (const Case& c : {Case{(int64_t{1} << 32) + 2, 2, 1}, Case{-1, -1, -1}, Case{int64_t{7} << 32, 0, 7}}) {
        Entity& entity = add();
        entity.setNextGameThink(c.value);
        const std::string bytes = blockOf(entity, false);
        const KeyMap keys = keysOf(bytes);
        // A half at its default (0) is not stored.
        ASSERT_EQ(keys.count(WideString("NextGameThinkLo")), c.low != 0 ? 1u : 0u) << c.value;
        ASSERT_EQ(keys.count(WideString("NextGameThinkHi")), 1u) << c.value;
        // Looking up a missing key with at() would throw, so the low half is read only where an
        // entry is expected.
        if (c.low != 0) {
            EXPECT_EQ(intEntry(bytes, keys.at(WideString("NextGameThinkLo"))), c.low) << c.value;
        }
        EXPECT_EQ(intEntry(bytes, keys.at(WideString("NextGameThinkHi"))), c.high) << c.value;
        Entity& copy = add();
        ASSERT_TRUE(readInto(copy, bytes, false));
        EXPECT_EQ(copy.nextGameThink(), c.value);
    }
}

TEST_F(EntityPropertiesTest, DefaultsStoreOnlyTheLinksAndTheBinaryEntry)
{
    Entity& entity = add();
    // Reading an empty block first puts every property at its default, so whatever the next block
    // still stores is stored regardless of defaults.
    ASSERT_TRUE(readInto(entity, emptyBlock(), false));
    EXPECT_EQ(entity.getDisplayName().toUtf8(), "Object");
    EXPECT_EQ(entity.itemType().toUtf8(), "None");

    // A shallow block names the three links even though nothing is linked here.
    EXPECT_EQ(keyNames(keysOf(blockOf(entity, false))),
              (std::set<std::string>{"Attached", "Trap", "Vehicle", "esbin"}));
    // A deep block leaves out the empty links. Once the entity has a trap, "Trap" appears, while
    // "Attached" and "Vehicle" stay absent.
    EXPECT_EQ(keyNames(keysOf(blockOf(entity, true))), (std::set<std::string>{"esbin"}));
    addTrapTo(entity);
    EXPECT_EQ(keyNames(keysOf(blockOf(entity, true))), (std::set<std::string>{"Trap", "esbin"}));
}

TEST_F(EntityPropertiesTest, EveryValueSurvivesABlockAndTheBinaryRecord)
{
    Entity& source = add();
    setEveryValue(source);
    Entity& fromBlock = add();
    // The block is written and read with the same deep setting, here shallow; the source has no
    // linked entities that would need storing.
    ASSERT_TRUE(readInto(fromBlock, blockOf(source, false), false));
    expectEveryValue(fromBlock);

    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    ASSERT_TRUE(source.writeStreamRecord(out, true));
    Entity& fromRecord = add();
    halcyx::BIStream in(file.get(), true);
    // The reader works on the very file the writer filled, so it is sent back to the start of the
    // record.
    in.seek(0);
    ASSERT_TRUE(fromRecord.readStreamRecord(in));
    expectEveryValue(fromRecord);
    // Without a sprite the record keeps the image rectangle and the frame delay as written.
    EXPECT_TRUE(fromRecord.imageRect == (halcyx::Rect{1, 2, 3, 4}));
    EXPECT_EQ(fromRecord.sequenceDelay, 80);
    // The record has to be consumed exactly to its end, because whatever comes next in a stream is
    // read from that point.
    EXPECT_EQ(in.tell(), out.tell());
}

// An unknown record version leaves the entity as it was and stops the reader.
TEST_F(EntityPropertiesTest, ABinaryRecordOfAnotherVersionFailsTheStream)
{
    Entity& source = add();
    setEveryValue(source);
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    ASSERT_TRUE(source.writeStreamRecord(out, true));
    // The version is the first int of the record, so writing 2 over it changes the version and
    // leaves the rest of the bytes intact.
    out.seek(0);
    out.writeInt(2);
    Entity& target = add();
    // Differs from the "Rusty" in the record, so a reader that took over values before rejecting
    // the version would be caught.
    target.setCustomName(WideString("kept"));
    halcyx::BIStream in(file.get(), true);
    in.seek(0);
    EXPECT_FALSE(target.readStreamRecord(in));
    EXPECT_EQ(target.getCustomName().toUtf8(), "kept");
}

// A block restores the sequence it names with its counters; the binary
// record starts the sprite's "default" sequence again.
TEST_F(EntityPropertiesTest, ABlockRestoresTheSequenceAndTheRecordRestartsDefault)
{
    halcyx::RefPtr<halcyx::Sprite> sprite = makeSprite("sprites/guard.spr");
    serveSprite(*sprite);
    Entity& source = add();
    // The sprite comes first because the sequence index and the counters set below refer to its
    // sequences.
    ASSERT_TRUE(source.setSprite(WideString("sprites/guard.spr")));
    ASSERT_TRUE(source.setSequenceByIndex(3));
    source.sequenceFrame = 1;
    source.animationFrame = 1;
    source.animationRotation = 10; // beyond the eight directions: brought back to 2

    Entity& fromBlock = add();
    ASSERT_TRUE(readInto(fromBlock, blockOf(source, false), false));
    // Index, name and both frame counters come back as set. The rotation wraps round the eight
    // directions: 10 - 8 = 2.
    EXPECT_EQ(fromBlock.sequenceIndex, 3);
    EXPECT_EQ(fromBlock.sequenceRecordName().toUtf8(), "aim");
    EXPECT_EQ(fromBlock.sequenceFrame, 1);
    EXPECT_EQ(fromBlock.animationFrame, 1);
    EXPECT_EQ(fromBlock.animationRotation, 2);

    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    ASSERT_TRUE(source.writeStreamRecord(out, false));
    Entity& fromRecord = add();
    halcyx::BIStream in(file.get(), true);
    in.seek(0);
    ASSERT_TRUE(fromRecord.readStreamRecord(in));
    // The source was at sequence 3 when the record was written, yet the entity read from it is at
    // index 0.
    EXPECT_EQ(fromRecord.sequenceName().toUtf8(), "default");
    EXPECT_EQ(fromRecord.sequenceIndex, 0);
}

TEST_F(EntityPropertiesTest, BoundDecidesWhetherTheMapIsToldOfTheReadPosition)
{
    for (const bool bound : {true, false}) {
        Entity& source = add();
        source.box = halcyx::IntegerBox{{0, 0, 0}, {4, 4, 4}};
        source.position = Vector3(10.0f, 0.0f, 12.0f);
        source.updateMapPlacement();
        // The removal comes before the block is written, so that the block describes an entity
        // that is not bound to the map.
        if (!bound)
            world->map.removeObject(source);
        const std::string bytes = blockOf(source, false);

        Entity& target = add();
        target.box = halcyx::IntegerBox{{0, 0, 0}, {4, 4, 4}};
        ASSERT_TRUE(readInto(target, bytes, false));
        // The box follows the position in both cases, at four box units to one unit of position:
        // 10 * 4 = 40 and 12 * 4 = 48. Only the placement on the map depends on the bound state.
        EXPECT_EQ(target.box.minimum.x, 40) << bound;
        EXPECT_EQ(target.box.minimum.z, 48) << bound;
        EXPECT_EQ(target.isOnMap(), bound);
    }
}

TEST_F(EntityPropertiesTest, TintsOfItemsAndTrapsShowOnlyInTheEntityEditor)
{
    // Builds a fresh list on every call, so entries from an earlier sheet cannot count, and stops
    // at the first one named "Base".
    auto sheetHasBase = [](Entity& entity, bool editorSet) {
        std::vector<kyv::ToolBarParam> params;
        entity.getPropertyValues(params, editorSet);
        for (const kyv::ToolBarParam& p : params)
            if (p.name == WideString("Base"))
                return true;
        return false;
    };
    // The plain entity shows "Base" with either setting. The trap, which differs by answering true
    // to isTrap(), shows it only when editorSet is false.
    Entity& plain = add();
    entitytest::TestTrap& trap = add<entitytest::TestTrap>();
    EXPECT_TRUE(sheetHasBase(plain, true));
    EXPECT_TRUE(sheetHasBase(plain, false));
    EXPECT_FALSE(sheetHasBase(trap, true));
    EXPECT_TRUE(sheetHasBase(trap, false));
}

// Reading a record into a live entity replaces what it owns, never what it
// is attached to or rides in.
TEST_F(EntityPropertiesTest, ReadingARecordDestroysOnlyOwnedLinkedEntities)
{
    // The source has no links of its own, so the record read later brings nothing to replace the
    // rider's trap, holder or vehicle.
    Entity& source = add();
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    ASSERT_TRUE(source.writeStreamRecord(out, false));

    Entity& rider = add();
    Entity& holder = add();
    Entity& vehicle = add();
    entitytest::TestTrap& trap = addTrapTo(rider);
    rider.setAttached(holder.handle());
    rider.setVehicle(vehicle.handle());
    // Handles are taken before the read because they can still be asked whether their entity
    // exists. The trap reference must not be used once the trap is destroyed.
    const EntityHandle holderHandle = holder.handle();
    const EntityHandle vehicleHandle = vehicle.handle();
    const EntityHandle trapHandle = trap.handle();

    halcyx::BIStream in(file.get(), true);
    in.seek(0);
    ASSERT_TRUE(rider.readStreamRecord(in));
    EXPECT_TRUE(holderHandle.isValid());
    EXPECT_TRUE(vehicleHandle.isValid());
    EXPECT_FALSE(trapHandle.isValid());
}

TEST_F(EntityPropertiesTest, AMutualAttachmentStaysMutual)
{
    Entity& a = add();
    Entity& b = add();
    Entity& c = add();
    // The entity read into already has a partner, so the read has to replace an existing mutual
    // attachment, not just fill an empty one.
    a.setAttached(b.handle());
    b.setAttached(a.handle());
    Entity& model = add();
    model.setAttached(c.handle());
    // The model's block carries the link to c. Afterwards c must point back at a, the entity that
    // was read, and not at the model the block came from.
    ASSERT_TRUE(readInto(a, blockOf(model, false), false));
    EXPECT_EQ(a.attached(), c.handle());
    EXPECT_EQ(c.attached(), a.handle());
}

// Motion is part of the saved state: a physics entity read back moves on.
TEST_F(EntityPropertiesTest, PhysicsMotionSurvivesABlock)
{
    kyv::Physics& moving = add<kyv::Physics>();
    moving.setPhysicsFlags(1, 1, 0, 0, 1, 0);
    // The first vector is the velocity and the second the acceleration. Their checked components
    // differ from each other, so swapped axes or vectors would show.
    moving.setMotion(Vector3(1.0f, 2.0f, 3.0f), Vector3(0.0f, -1.0f, 0.5f), 0, Vector3(), 0, 0);
    kyv::Physics& loaded = add<kyv::Physics>();
    ASSERT_TRUE(readInto(loaded, blockOf(moving, false), false));
    // Compared with the source's flags rather than a constant, so the test does not depend on how
    // the six arguments are packed.
    EXPECT_EQ(loaded.physicsFlags(), moving.physicsFlags());
    EXPECT_EQ(loaded.velocity().y, 2.0f);
    EXPECT_EQ(loaded.velocity().z, 3.0f);
    EXPECT_EQ(loaded.acceleration().y, -1.0f);
    EXPECT_EQ(loaded.acceleration().z, 0.5f);
}

} // namespace
