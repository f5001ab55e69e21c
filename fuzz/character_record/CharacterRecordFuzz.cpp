// Feeds arbitrary bytes to the character record reader. The actor class is
// a small one that keeps its change list and the items it is given; an
// actor read is written again and must read back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzStreams.h"
#include "game/core/AttributeChanges.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"

namespace {

// Turns each input into at most one actor, writes that actor out and reads the output in again.
// FuzzActor stores what its overrides are handed in plain members and returns those same members
// when asked. Its class has to be registered before the first read, which table() does, and the
// entity table, shared by every input, is reset after each one.
class FuzzActor : public kyv::Entity {
public:
    class Type : public kyv::Entity::ClassType {
    public:
        kyv::Entity* create(bool inWorld) const override { return createEntity<FuzzActor>(inWorld); }
        halcyx::WideString name() const override { return halcyx::WideString(kyv::CharacterActorClass); }
    };
    // One static object, because registration takes its address and getClassType returns a
    // reference to it.
    static inline const Type type;

    bool isActor() override { return true; }
    kyv::AttributeChanges* getAttributeChanges() override { return &changes; }
    bool applyAttributeChanges(const kyv::AttributeChanges& applied, bool) override
    {
        changes = applied;
        return true;
    }
    kyv::UseResult equipItem(kyv::EntityHandle item, kyv::EntityHandle&, int32_t slot, bool) override
    {
        // The remainder keeps any slot number inside the array: 4 lands on 1, and -1, cast to
        // unsigned, on 0. Slots that share a place overwrite each other.
        slots[static_cast<size_t>(slot) % slots.size()] = item;
        return kyv::UseResult();
    }
    kyv::UseResult addItem(kyv::EntityHandle item, kyv::EntityHandle&, int32_t, bool) override
    {
        items.push_back(item);
        return kyv::UseResult();
    }
    kyv::EntityHandle placeItem(int32_t slot) override { return slots[static_cast<size_t>(slot) % slots.size()]; }
    void listItems(std::vector<kyv::EntityHandle>& out) override { out = items; }
    const kyv::Entity::ClassType& getClassType() override { return type; }

    kyv::AttributeChanges changes;
    std::array<kyv::EntityHandle, 3> slots{};
    std::vector<kyv::EntityHandle> items;
};

kyv::EntityTable& table()
{
    static kyv::EntityTable entities;
    // The static initialiser runs once, so later calls skip registration and return the same
    // table.
    static const bool ready = [] {
        // Ahead of the game's classes, so a look-up of the actor's name finds this one.
        kyv::registerEntityClass(&FuzzActor::type);
        kyv::registerEntityClasses();
        entities.makeCurrent();
        return true;
    }();
    (void)ready;
    return entities;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kyv::EntityTable& entities = table();
    {
        fuzzing::ByteInput input(data, size);
        const kyv::EntityHandle actor = kyv::readCharacter(input.stream(), 0);
        if (actor.isValid()) {
            fuzzing::ByteOutput output;
            // A refused write is accepted; only output that was written must read back.
            if (kyv::writeCharacter(output.stream(), actor)) {
                auto written = halcyx::makeRef<halcyx::StringFile>(
                    static_cast<halcyx::StringFile*>(output.stream().file())->text());
                halcyx::BIStream back(written.get(), true);
                if (!kyv::readCharacter(back, 0).isValid())
                    std::abort();
            }
        }
    }
    // Reset only after the block has closed, when the actor handle and the streams are gone.
    entities.reset();
    return 0;
}
