// Feeds arbitrary bytes to the inventory and the spawn point: the first byte
// picks the reader (binary record, plain or deep property block, the block
// under a template reload in and out of a game), the rest is the input. Held
// items are a stand-in stackable item class, so merging and splitting run.
// What was read is written again and the written record must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzStreams.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/Inventory.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/entity/stream/EntityReadFlags.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/map/MapManager.h"

namespace {

// A stackable item: Count and a kind byte that decides stacking; unique when the kind is odd.
class FuzzItem : public kyv::Entity {
public:
    // Describes the item class to the registry. The one static instance below is what world()
    // registers by address and what splitStack creates new parts from, so it has to outlive every
    // item.
    class Type : public kyv::Entity::ClassType {
    public:
        kyv::Entity* create(bool inWorld) const override { return createEntity<FuzzItem>(inWorld); }
        halcyx::WideString name() const override { return halcyx::WideString("FuzzItem"); }
        int32_t kind() const override { return 3; }
    };
    static inline const Type type;

    bool isCollectable() override { return true; }
    int32_t getQuantity() override { return count; }
    void setQuantity(int32_t value) override { count = value; }
    bool isUnique() override { return (kindByte & 1) != 0; }
    // The cast rejects a stale item or one of another class. Testing uniqueness on this side is
    // enough, because equal kind bytes are both odd or both even.
    bool canMergeWith(kyv::EntityHandle item) override
    {
        auto* other = dynamic_cast<FuzzItem*>(item.get());
        return other != nullptr && !isUnique() && other->kindByte == kindByte;
    }
    // Moves n items over and destroys the other stack once it is used up: 2 here and 3 there with
    // n = 3 leaves 5 and 0. Merging with itself is refused, since source and target would be the
    // same count.
    bool mergeStack(kyv::EntityHandle item, int32_t n) override
    {
        if (item == handle() || !canMergeWith(item))
            return false;
        auto* other = static_cast<FuzzItem*>(item.get());
        count += n;
        other->count -= n;
        if (other->count <= 0)
            other->destroy();
        return true;
    }
    // Splits off at most what is held: a count of 3 with n = 5 gives a part of 3 and leaves 0,
    // which destroys this item. Callers must therefore go on with the returned handle. A unique
    // item is returned whole, and if no part can be made the count stays as it was.
    kyv::EntityHandle splitStack(int32_t n) override
    {
        if (isUnique())
            return handle();
        if (n > count)
            n = count;
        auto* part = static_cast<FuzzItem*>(type.create(true));
        if (part == nullptr)
            return kyv::EntityHandle();
        part->kindByte = kindByte;
        part->count = n;
        count -= n;
        const kyv::EntityHandle made = part->handle();
        if (count <= 0)
            destroy();
        return made;
    }
    void describeProperties(kyv::EntityStream& stream) override
    {
        kyv::Entity::describeProperties(stream);
        stream.intProperty("Count", count, 1, 3, 0);
        stream.intProperty("Kind", kindByte, 0, 3, 0);
    }
    void stream(StreamContext& context) override
    {
        kyv::Entity::stream(context);
        // The values carry no names here, so both directions must keep the same order, count
        // before kind.
        if (context.output != nullptr) {
            context.output->writeInt(count);
            context.output->writeInt(kindByte);
        } else if (context.input != nullptr) {
            count = context.input->readInt();
            kindByte = context.input->readInt();
        }
    }
    const kyv::Entity::ClassType& getClassType() override { return type; }

    int32_t count = 1;
    int32_t kindByte = 0;
};

class FuzzWorld : public kyv::EntityWorld {
public:
    FuzzWorld()
    {
        map.buildGrid(halcyx::IntegerBox{{-256, 0, -256}, {512, 256, 512}});
        makeCurrentEntityWorld();
        table.makeCurrent();
    }
    float entityWorldTime() const override { return 1.0f; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }
    bool isGameRunning() const override { return gameRunning; }

    // Set again from the mode byte on every run, as the world outlives a run.
    bool gameRunning = false;
    kyv::EntityTable table;
    halcyx::MapManager map;
};

FuzzWorld& world()
{
    // Both registrations come before the name table is built, and all of it before the world is
    // first constructed.
    static const bool registered = [] {
        kyv::registerEntityClass(&FuzzItem::type);
        kyv::registerEntityClasses();
        kyv::buildClassNameTable();
        return true;
    }();
    (void)registered;
    static FuzzWorld fuzzWorld;
    return fuzzWorld;
}

// Writes the entity's record and reads it into a new entity of the class; the read must succeed.
void recordReadsBack(kyv::Entity& entity, const kyv::Entity::ClassType& type)
{
    fuzzing::ByteOutput output;
    if (!entity.writeStreamRecord(output.stream(), true))
        std::abort();
    // The text goes into a second file so that reading starts at the front of the record.
    auto written =
        halcyx::makeRef<halcyx::StringFile>(static_cast<halcyx::StringFile*>(output.stream().file())->text());
    halcyx::BIStream back(written.get(), true);
    kyv::Entity* copy = type.create(true);
    if (copy == nullptr || !copy->readStreamRecord(back))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorld& fuzzWorld = world();
    if (size == 0)
        return 0;
    // Bit 7 picks the spawn point over the inventory, bit 3 the running game and the low three
    // bits the reader. 0x8B reads a spawn point under a template reload in a running game.
    const uint8_t mode = data[0];
    fuzzing::ByteInput input(data + 1, size - 1);
    const bool spawnPoint = (mode & 0x80) != 0;
    const kyv::Entity::ClassType& type = spawnPoint
        ? static_cast<const kyv::Entity::ClassType&>(kyv::SpawnPoint::ClassTypeSpawnPoint)
        : kyv::Inventory::ClassTypeInventory;
    kyv::Entity* entity = type.create(true);
    if (entity == nullptr)
        return 0;
    fuzzWorld.gameRunning = (mode & 0x08) != 0;
    bool read = false;
    switch (mode & 0x07) {
    case 0:
        read = entity->readStreamRecord(input.stream());
        break;
    case 1:
        read = entity->readProperties(input.stream(), false, false);
        break;
    case 2:
        read = entity->readProperties(input.stream(), true, false);
        break;
    default: {
        // The braces end the flag's scope with the read, so the clean-up and write-back below run
        // without it.
        kyv::EntityReadFlags::Scoped reload(kyv::EntityReadFlags::templateReload, true);
        read = entity->readProperties(input.stream(), true, true);
        break;
    }
    }
    // Cleaned before the write-back, so the record holds the tidied list. The cast relies on the
    // class choice above.
    if (read && !spawnPoint)
        static_cast<kyv::Inventory*>(entity)->cleanList();
    if (read)
        recordReadsBack(*entity, type);
    // The world is static, so entities left in its table would carry over into the next input.
    fuzzWorld.table.reset();
    return 0;
}
