/*
 * Gives inventory tests a small world in which stacks can be added, merged, split, stored and read
 * back without the game running. Building the world makes it and its entity table the current
 * ones, so it has to exist before an item or inventory is created. Tests make items and
 * inventories through the fixture, put items in, and compare the contents as text. Since merging
 * and splitting can destroy a stack or make a new one, the helpers pass handles on, and a test
 * should go by the handle it got back.
 */
#pragma once
// A world for the inventory tests: an entity table, a map, the entity
// messages printed, the editor and in-game switches, and a stand-in item
// class (registered with the process-wide registry under a name of its own)
// that stacks with items of its kind and splits parts off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/Inventory.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/RefCount.h"

namespace inventorytest {

using halcyx::WideString;
using kyv::EntityHandle;

// An item: Count, NLCount, Unique, a kind name that decides stacking, a value and a weight per unit.
class StackItem : public kyv::Entity {
public:
    class Type : public kyv::Entity::ClassType {
    public:
        kyv::Entity* create(bool inWorld) const override { return createEntity<StackItem>(inWorld); }
        WideString name() const override { return WideString("InventoryTestItem"); }
        int32_t kind() const override { return 3; }
    };
    // One object for the whole process: the registry is given its address, and getClassType
    // returns the same one.
    static inline const Type type;

    bool isCollectable() override { return true; }
    int32_t getQuantity() override { return count; }
    void setQuantity(int32_t value) override { count = value; }
    int32_t getNLCount() override { return nlCount; }
    void setNLCount(int32_t value) override { nlCount = value; }
    bool isUnique() override { return unique; }
    int32_t getValueBase() override { return value; }
    // Units counted by nlCount weigh nothing, and the rest never drops below zero: count 5 with
    // nlCount 2 at weight 1.5 gives 4.5.
    float getTotalWeight() override { return weight * static_cast<float>(count - nlCount > 0 ? count - nlCount : 0); }
    bool canMergeWith(EntityHandle item) override
    {
        // The cast gives null for an entity of another class, which then counts as not mergeable.
        // A unique item on either side also prevents merging.
        auto* other = dynamic_cast<StackItem*>(item.get());
        return other != nullptr && !unique && !other->unique && other->kindName == kindName;
    }
    bool mergeStack(EntityHandle item, int32_t n) override
    {
        // A stack is not merged with itself, though it would match its own kind.
        if (item == handle() || !canMergeWith(item))
            return false;
        auto* other = static_cast<StackItem*>(item.get());
        // Moves n units over, so n must not exceed what the other stack holds. Merging 2 from a
        // stack of 3 into one of 5 leaves 7 and 1; merging all 3 leaves 8 and destroys the other.
        count += n;
        other->count -= n;
        if (other->count <= 0)
            other->destroy();
        return true;
    }
    EntityHandle splitStack(int32_t n) override
    {
        // A unique item cannot be divided, so its own handle comes back whatever n is.
        if (unique)
            return handle();
        // Asking for more than there is takes the whole stack.
        if (n > count)
            n = count;
        // The part is a new entity in the world that copies kind, value, weight and path; nlCount
        // and unique keep their defaults of 0 and false.
        auto* part = static_cast<StackItem*>(type.create(true));
        part->kindName = kindName;
        part->value = value;
        part->weight = weight;
        part->count = n;
        part->setEntPath(entPath());
        count -= n;
        const EntityHandle made = part->handle();
        // Splitting off everything still makes a new entity and destroys this one: 5 of 5 gives a
        // part of 5, and only the returned handle is of use afterwards.
        if (count <= 0)
            destroy();
        return made;
    }
    void describeProperties(kyv::EntityStream& stream) override
    {
        // The base properties come first. Value and weight are stored neither here nor in
        // stream(), so an item read back has 0 for both.
        kyv::Entity::describeProperties(stream);
        stream.intProperty("Count", count, 1, 3, 0);
        stream.intProperty("NLCount", nlCount, 0, 3, 0);
        stream.boolProperty("Unique", unique, false, 1, 0);
        stream.textProperty("Kind", kindName, "", 0);
    }
    void stream(StreamContext& context) override
    {
        kyv::Entity::stream(context);
        // The binary form has no names, so reading must take the fields in exactly the order they
        // are written, after the base class's own part.
        if (context.output != nullptr) {
            context.output->writeInt(count);
            context.output->writeInt(nlCount);
            context.output->writeByte(unique ? 1 : 0);
            context.output->writeWideString(kindName);
        } else if (context.input != nullptr) {
            count = context.input->readInt();
            nlCount = context.input->readInt();
            unique = context.input->readByte() != 0;
            context.input->readWideString(kindName);
        }
    }
    const kyv::Entity::ClassType& getClassType() override { return type; }

    int32_t count = 1;
    int32_t nlCount = 0;
    bool unique = false;
    WideString kindName;
    int32_t value = 0;
    float weight = 0.0f;
};

class InventoryWorld : public kyv::EntityWorld {
public:
    InventoryWorld()
    {
        map.reset();
        map.buildGrid(halcyx::IntegerBox{{-256, 0, -256}, {512, 256, 512}});
        // Makes this world and its table the ones that entity code uses, which creating entities
        // and following handles depend on.
        makeCurrentEntityWorld();
        table.makeCurrent();
    }
    float entityWorldTime() const override { return 1.0f; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }
    bool isGameRunning() const override { return gameRunning; }
    bool hasWorldEditor() const override { return worldEditor; }
    void postEntityMessage(EntityHandle, halcyx::Color32, const WideString& text) override
    {
        // Only the text is kept, in order of arrival, for a test to compare.
        messages.push_back(text.toUtf8());
    }

    bool gameRunning = false;
    bool worldEditor = false;
    std::vector<std::string> messages;
    kyv::EntityTable table;
    halcyx::MapManager map;
};

class InventoryTest : public ::testing::Test {
protected:
    // Runs once for the suite, before its first test, because the class registry is shared by the
    // whole process and outlives each test's world.
    static void SetUpTestSuite()
    {
        kyv::registerEntityClass(&StackItem::type);
        kyv::registerEntityClasses();
    }

    // A new inventory in the world.
    kyv::Inventory& inventory()
    {
        kyv::Inventory* made = kyv::Inventory::createInWorld();
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // A new item in the world.
    StackItem& item(const char* kind, int32_t count, bool unique = false, const char* tag = "")
    {
        auto* made = static_cast<StackItem*>(StackItem::type.create(true));
        made->kindName = WideString(kind);
        made->count = count;
        made->unique = unique;
        // An empty tag is not set at all, so the item keeps the tag name it was created with.
        if (*tag != 0)
            made->setTagName(WideString(tag));
        return *made;
    }
    // Adds all units of the item; the handle of the entity that holds them.
    static EntityHandle put(kyv::Inventory& holder, StackItem& added)
    {
        EntityHandle out;
        // The whole count is added. If the item merges into a stack already held, out names that
        // stack and the added item may be gone.
        EXPECT_TRUE(holder.addItem(added.handle(), out, added.count, false).isEmpty());
        return out;
    }
    // The item a handle names.
    static StackItem& held(EntityHandle h)
    {
        auto* stack = dynamic_cast<StackItem*>(h.get());
        EXPECT_NE(stack, nullptr);
        return *stack;
    }
    // The held items' kinds and counts in list order: "ammo 5, key 1".
    static std::string contents(kyv::Inventory& holder)
    {
        std::vector<EntityHandle> held;
        holder.listItems(held);
        std::string text;
        for (EntityHandle h : held) {
            auto* stack = dynamic_cast<StackItem*>(h.get());
            // An entity that is not a StackItem shows as a question mark, so it still takes its
            // place in the list.
            text += (text.empty() ? "" : ", ") +
                (stack != nullptr ? stack->kindName.toUtf8() + " " + std::to_string(stack->count) : "?");
        }
        return text;
    }
    // The live entities of the table other than the null one.
    uint32_t liveEntities()
    {
        uint32_t live = 0;
        // Starts past slot 0, and skips empty slots, the null entity and entities marked destroyed
        // but not yet removed from their slot.
        for (uint32_t i = 1; i < world.table.slotCount(); ++i) {
            const kyv::EntityTableSlot& slot = world.table.slot(i);
            if (slot.entity != nullptr && slot.entity != &world.table.nullEntity() && !slot.entity->isDestroyed())
                ++live;
        }
        return live;
    }
    // The binary record or property block of an entity, and a reader over bytes.
    static halcyx::String record(kyv::Entity& entity, bool deep)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            // The inner scope ends the stream before the file's text is read, so nothing is still
            // waiting to be written.
            halcyx::BOStream out(file.get(), true);
            EXPECT_TRUE(entity.writeStreamRecord(out, deep));
        }
        return file->text();
    }
    static halcyx::String block(kyv::Entity& entity, bool deep)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            EXPECT_TRUE(entity.writeProperties(out, deep));
        }
        return file->text();
    }
    static halcyx::RefPtr<halcyx::StringFile> bytesFile(const halcyx::String& bytes)
    {
        return halcyx::makeRef<halcyx::StringFile>(bytes);
    }

    // Every test gets a fixture object of its own, and with it a fresh table, map and message
    // list.
    InventoryWorld world;
};

} // namespace inventorytest
