// The inventory's items inside its records: the binary record, the property
// block (plain and under a template reload), and the sheet's item records.
#include <memory>
#include <string>
#include <vector>

#include "game/entity/EntityRecords.h"

#include "game/entity/stream/EntityReadFlags.h"
#include "game/entity/stream/ParamChoice.h"
#include "tests/game/entity/placed/InventoryFixture.h"

namespace inventorytest {
namespace {

using kyv::EntityReadFlags;
using kyv::Inventory;

// An entity of a class of its own that is no item.
class Fixture : public kyv::Entity {
public:
    class Type : public kyv::Entity::ClassType {
    public:
        kyv::Entity* create(bool inWorld) const override { return createEntity<Fixture>(inWorld); }
        WideString name() const override { return WideString("InventoryTestFixture"); }
    };
    static inline const Type type;
    const kyv::Entity::ClassType& getClassType() override { return type; }
};

// Writes an inventory's keys with the size, links and counts it is given, in the order given.
class ListWriter : public kyv::Entity {
public:
    void describeProperties(kyv::EntityStream& stream) override
    {
        stream.intProperty("IListSz", size, 0, 3, 0);
        for (std::size_t i = 0; i < links.size(); ++i) {
            const std::string n = std::to_string(i);
            stream.entityProperty(("ILink" + n).c_str(), links[i], true);
            stream.intProperty(("ILinkCnt" + n).c_str(), counts[i], 1, 3, 1);
        }
    }
    void collectOwnedEntities(std::vector<EntityHandle>& owned) override
    {
        for (EntityHandle link : links)
            owned.push_back(link);
    }
    int32_t size = 0;
    std::vector<EntityHandle> links;
    std::vector<int32_t> counts;
};

class InventoryRecordTest : public InventoryTest {
protected:
    static void SetUpTestSuite()
    {
        InventoryTest::SetUpTestSuite();
        kyv::registerEntityClass(&Fixture::type);
    }

    // An inventory holding, front to back, a stack of food, the unique items A, B, C and a stack of ammo.
    Inventory& filled()
    {
        Inventory& holder = inventory();
        EntityHandle out;
        holder.addItem(item("ammo", 5).handle(), out, 5, false);
        for (const char* name : {"C", "B", "A"})
            holder.addItem(item(name, 1, true).handle(), out, 1, false);
        held(put(holder, item("food", 4))).nlCount = 1;
        return holder;
    }
    // A hand-made record of the entities, in order.
    static halcyx::String handmadeRecord(const std::vector<EntityHandle>& entries)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            out.writeInt(Inventory::RecordVersion);
            out.writeUInt(static_cast<uint32_t>(entries.size()));
            for (EntityHandle entry : entries)
                kyv::cleanWriteEntity(out, entry, true);
        }
        return file->text();
    }
    // A deep block of the list writer.
    static halcyx::String handmadeBlock(ListWriter& writer)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            kyv::EntityStream stream;
            stream.setOwner(writer.handle());
            EXPECT_TRUE(stream.writeBlock(writer, out, true));
        }
        return file->text();
    }
    // Reads a binary record into a new inventory.
    Inventory& fromRecord(const halcyx::String& bytes, bool expectGood = true)
    {
        Inventory& holder = inventory();
        auto file = bytesFile(bytes);
        halcyx::BIStream in(file.get(), true);
        EXPECT_EQ(holder.readStreamRecord(in), expectGood);
        return holder;
    }
    // Reads a property block into a new inventory.
    Inventory& fromBlock(const halcyx::String& bytes, bool deep)
    {
        Inventory& holder = inventory();
        auto file = bytesFile(bytes);
        halcyx::BIStream in(file.get(), true);
        EXPECT_TRUE(holder.readProperties(in, deep, false));
        return holder;
    }
    ListWriter& listWriter()
    {
        return *static_cast<ListWriter*>(world.table.addEntity(std::make_unique<ListWriter>()));
    }
};

TEST_F(InventoryRecordTest, TheRecordReadsBackReversedWithEqualStacksMerged)
{
    Inventory& holder = filled();
    ASSERT_EQ(contents(holder), "food 4, A 1, B 1, C 1, ammo 5");
    EXPECT_EQ(contents(fromRecord(record(holder, true))), "ammo 5, C 1, B 1, A 1, food 4");

    // Equal stacks apart in a record come back as one.
    const halcyx::String bytes = handmadeRecord(
        {item("A", 1, true).handle(), item("ammo", 3).handle(), item("B", 1, true).handle(), item("ammo", 2).handle()});
    EXPECT_EQ(contents(fromRecord(bytes)), "B 1, ammo 5, A 1");
}

TEST_F(InventoryRecordTest, AnItemTheRecordReadRefusesIsDestroyed)
{
    // An item, an entity that is no item, an item without units.
    const halcyx::String bytes =
        handmadeRecord({item("ammo", 2).handle(), Fixture::type.create(true)->handle(), item("food", 0).handle()});
    const uint32_t before = liveEntities();
    Inventory& holder = fromRecord(bytes);
    EXPECT_EQ(contents(holder), "ammo 2");
    EXPECT_EQ(liveEntities(), before + 2) << "only the inventory and its one item are new";
}

TEST_F(InventoryRecordTest, CountsAreCheckedAgainstWhatRemains)
{
    // A record that claims more entries than its bytes can hold reads none of them.
    halcyx::String bytes = handmadeRecord({item("ammo", 2).handle(), item("A", 1, true).handle()});
    auto claimed = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(claimed.get(), true);
        out.writeInt(Inventory::RecordVersion);
        out.writeUInt(100000);
    }
    const auto rest = static_cast<int32_t>(bytes.length()) - 8;
    ASSERT_EQ(claimed->write(bytes.c_str() + 8, rest), rest);
    const uint32_t before = liveEntities();
    Inventory& cut = fromRecord(claimed->text(), false);
    EXPECT_TRUE(cut.items().empty());
    EXPECT_EQ(liveEntities(), before + 1) << "nothing but the inventory was made";

    // A block whose size runs past its entries reads no more entries than it has.
    ListWriter& writer = listWriter();
    writer.size = 1000000;
    writer.links = {item("ammo", 1).handle()};
    writer.counts = {1};
    Inventory& big = fromBlock(handmadeBlock(writer), true);
    EXPECT_LE(big.items().size(), 3u);
}

TEST_F(InventoryRecordTest, ATemplateReloadReadAddsTheItemsReversedAndMerged)
{
    ListWriter& writer = listWriter();
    writer.links = {item("ammo", 1).handle(), item("A", 1, true).handle(), Fixture::type.create(true)->handle(),
                    item("B", 1, true).handle(), item("ammo", 1).handle()};
    writer.counts = {3, 1, 1, 1, 2};
    writer.size = static_cast<int32_t>(writer.links.size());
    const halcyx::String bytes = handmadeBlock(writer);

    // Outside a game the reload leaves the list unread.
    {
        EntityReadFlags::Scoped reload(EntityReadFlags::templateReload, true);
        EXPECT_EQ(contents(fromBlock(bytes, true)), "");
    }
    world.gameRunning = true;
    {
        EntityReadFlags::Scoped reload(EntityReadFlags::templateReload, true);
        const uint32_t before = liveEntities();
        Inventory& back = fromBlock(bytes, true);
        EXPECT_EQ(contents(back), "B 1, A 1, ammo 5") << "counts from the block, reversed and merged";
        EXPECT_EQ(liveEntities(), before + 4) << "the entity that is no item was destroyed";
        EXPECT_TRUE(EntityReadFlags::templateReload) << "the flag is set again after each add";
    }
    // While the world editor is open a reload never reads the list.
    world.worldEditor = true;
    {
        EntityReadFlags::Scoped reload(EntityReadFlags::templateReload, true);
        EXPECT_EQ(contents(fromBlock(bytes, true)), "");
    }
}

TEST_F(InventoryRecordTest, APlainBlockReadWritesItsBytesAgain)
{
    Inventory& holder = filled();
    const halcyx::String deep = block(holder, true);
    Inventory& back = fromBlock(deep, true);
    EXPECT_EQ(contents(back), "food 4, A 1, B 1, C 1, ammo 5") << "a plain read keeps the stored order";
    EXPECT_EQ(block(back, true), deep);

    // A reference block: the same handles, the same bytes.
    const halcyx::String references = block(holder, false);
    Inventory& linked = fromBlock(references, false);
    EXPECT_EQ(linked.items(), holder.items());
    EXPECT_EQ(block(linked, false), references);
}

TEST_F(InventoryRecordTest, TheSheetListsItemRecordsAndRefusesPathsOutsideTheContent)
{
    Inventory& holder = inventory();
    StackItem& stack = held(put(holder, item("ammo", 3)));
    stack.setEntPath(WideString("entities/items/ammo.ent"));
    stack.nlCount = 1;
    std::vector<kyv::ToolBarParam> params;
    holder.getPropertyValues(params, true);
    ASSERT_EQ(params.size(), 1u);
    ASSERT_EQ(params[0].items.size(), 1u);
    EXPECT_EQ(params[0].items[0].label.toUtf8(), "entities/items/ammo.ent");
    EXPECT_EQ(params[0].items[0].first, 3);
    EXPECT_EQ(params[0].items[0].second, 1);

    // An edited list replaces the items; a path that leaves the content folders is refused.
    kyv::ParamChoice outside;
    outside.label = WideString("../../etc/secret.ent");
    outside.first = 1;
    params[0].items = {outside};
    const EntityHandle old = stack.handle();
    holder.applyPropertyValues(params, 0, true);
    EXPECT_FALSE(old.isValid());
    EXPECT_TRUE(holder.items().empty());
    EXPECT_NE(holder.errorLog().toUtf8().find("Refused item path outside the content folders"), std::string::npos);
}

} // namespace
} // namespace inventorytest
