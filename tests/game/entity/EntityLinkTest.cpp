// Links between entities in blocks: references, embedded owned entities,
// template re-reads and the world editor's entity-file link.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/entity/Physics.h"
#include "tests/game/entity/EntityRecordFixture.h"

using entitytest::TestTrap;
using halcyx::WideString;
using kyv::Entity;
using kyv::EntityHandle;
using kyv::EntityReadFlags;
using kyv::EntityStream;

namespace {

// A record with one owned link and one that is not.
struct LinkHolder : kyv::EntityStreamStruct {
    EntityHandle item;
    EntityHandle other;
    void describeProperties(EntityStream& s) override
    {
        s.entityProperty("Item", item, true);
        s.entityProperty("Other", other, false);
    }
};

// Raw blocks entry by entry.
class RawBlock {
public:
    RawBlock() : file_(halcyx::makeRef<halcyx::StringFile>(halcyx::String())), out_(file_.get(), true)
    {
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<esh>"), 1}, out_);
        countAt_ = out_.tell();
        out_.writeUInt(0);
    }
    // A reference entry of the kind and length, holding the handle and then zero bytes up to the length.
    RawBlock& reference(const char* key, int32_t kind, uint32_t length, EntityHandle handle)
    {
        out_.writeString(halcyx::String(key));
        out_.writeInt(kind);
        out_.writeUInt(length);
        out_.writeUShort(handle.index());
        out_.writeUShort(handle.serial());
        for (uint32_t i = 4; i < length; ++i)
            out_.writeByte(0);
        ++count_;
        return *this;
    }
    // An embedded record entry (kind 4).
    RawBlock& record(const char* key, const std::string& record)
    {
        out_.writeString(halcyx::String(key));
        out_.writeInt(4);
        out_.writeUInt(static_cast<uint32_t>(record.size()) + 4);
        out_.writeString(halcyx::String::fromBytes(record.data(), static_cast<uint32_t>(record.size())));
        ++count_;
        return *this;
    }
    std::string bytes()
    {
        const int32_t end = out_.tell();
        out_.seek(countAt_);
        out_.writeUInt(count_);
        out_.seek(end);
        return std::string(file_->text().c_str(), file_->text().length());
    }

private:
    halcyx::RefPtr<halcyx::StringFile> file_;
    halcyx::BOStream out_;
    int32_t countAt_ = 0;
    uint32_t count_ = 0;
};

class EntityLinkTest : public entitytest::EntityRecordTest {
protected:
    // Serves a trap template under the path.
    void serveTrap(const std::string& path, const char* customName)
    {
        TestTrap& model = add<TestTrap>();
        model.setCustomName(WideString(customName));
        serve(path, entityFileOf(model));
        model.destroy();
    }
    std::string holderBlock(LinkHolder& holder, bool deep)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        halcyx::BOStream out(file.get(), true);
        EXPECT_TRUE(EntityStream().writeBlock(holder, out, deep));
        return std::string(file->text().c_str(), file->text().length());
    }
    bool readHolder(LinkHolder& holder, const std::string& bytes, bool deep)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(
            halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
        halcyx::BIStream in(file.get(), true);
        return EntityStream().readBlock(holder, in, deep, false);
    }
};

TEST_F(EntityLinkTest, AnOwnedTrapIsEmbeddedAndReadBackAsANewTrap)
{
    Entity& owner = add();
    Entity& holder = add();
    owner.setAttached(holder.handle());
    TestTrap& trap = addTrapTo(owner);
    trap.setCustomName(WideString("mine"));
    const std::string bytes = blockOf(owner, true);
    const auto keys = keysOf(bytes);
    ASSERT_EQ(keys.count(WideString("Trap")), 1u);
    EXPECT_EQ(keys.at(WideString("Trap")).kind, 4);
    // The entity it is attached to is not its own: a deep block leaves it out.
    EXPECT_EQ(keys.count(WideString("Attached")), 0u);

    Entity& copy = add();
    ASSERT_TRUE(readInto(copy, bytes, true));
    EntityHandle copied = copy.trap();
    ASSERT_TRUE(copied.isValid());
    EXPECT_NE(copied, trap.handle());
    EXPECT_TRUE(copied->isTrap());
    EXPECT_EQ(copied->getCustomName().toUtf8(), "mine");
    EXPECT_TRUE(copy.ownsEntity(copied));
}

// An embedded record under a link the entity does not own replaces the link
// but leaves the entity it named alone.
TEST_F(EntityLinkTest, AnEmbeddedRecordDestroysOnlyAnOwnedLinkedEntity)
{
    Entity& model = add();
    model.setCustomName(WideString("stranger"));
    const std::string bytes = RawBlock().record("Attached", entityFileOf(model)).bytes();
    Entity& rider = add();
    Entity& holder = add();
    rider.setAttached(holder.handle());
    ASSERT_TRUE(readInto(rider, bytes, true));
    EXPECT_FALSE(holder.isDestroyed());
    EntityHandle attached = rider.attached();
    ASSERT_TRUE(attached.isValid());
    EXPECT_EQ(attached->getCustomName().toUtf8(), "stranger");
}

// Only a reference of exactly four bytes names an entity; a damaged one
// leaves the link null and the entries after it readable.
TEST_F(EntityLinkTest, ABrokenReferenceIsNullAndTheNextEntryIsRead)
{
    Entity& target = add();
    struct Case {
        const char* name;
        int32_t kind;
        uint32_t length;
        bool linked;
    };
    for (const Case& c :
         {Case{"length 6", 12, 6, false}, Case{"length 4", 12, 4, true}, Case{"another kind", 3, 4, false}}) {
        LinkHolder holder;
        holder.item = target.handle();
        holder.other = target.handle();
        const std::string bytes = RawBlock()
                                      .reference("Item", c.kind, c.length, target.handle())
                                      .reference("Other", 12, 4, target.handle())
                                      .bytes();
        ASSERT_TRUE(readHolder(holder, bytes, false)) << c.name;
        EXPECT_EQ(holder.item, c.linked ? target.handle() : EntityHandle()) << c.name;
        EXPECT_EQ(holder.other, target.handle()) << c.name;
    }
}

TEST_F(EntityLinkTest, ATemplateReloadTouchesOnlyOwnedLinks)
{
    Entity& item = add();
    Entity& other = add();
    LinkHolder holder;
    holder.item = item.handle();
    holder.other = other.handle();
    EntityReadFlags::Scoped reload(EntityReadFlags::templateReload, true);
    const auto keys = keysOf(holderBlock(holder, false));
    EXPECT_EQ(keys.count(WideString("Item")), 1u);
    EXPECT_EQ(keys.count(WideString("Other")), 0u);

    // A template without the owned entry takes the owned entity away; the other link stays.
    ASSERT_TRUE(readHolder(holder, RawBlock().bytes(), true));
    EXPECT_FALSE(item.handle().isValid());
    EXPECT_TRUE(item.isDestroyed());
    EXPECT_EQ(holder.other, other.handle());
    EXPECT_FALSE(other.isDestroyed());
}

// The merge keeps the linked entity when the class still matches and gives
// it its template's values.
TEST_F(EntityLinkTest, ATemplateReloadKeepsAnOwnedEntityOfTheSameClass)
{
    kyv::Physics& model = add<kyv::Physics>();
    model.setCustomName(WideString("from template"));
    serve("entities/effects/push.ent", entityFileOf(model));
    model.destroy();
    kyv::Physics& kept = add<kyv::Physics>();
    kept.setEntPath(WideString("entities/effects/push.ent"));
    kyv::Physics& embedded = add<kyv::Physics>();
    embedded.setCustomName(WideString("embedded"));
    embedded.setEntPath(WideString("entities/effects/push.ent"));
    Entity& owner = add();
    owner.setTrap(embedded.handle());
    LinkHolder source;
    source.item = embedded.handle();
    // The holder's block embeds the item when the stream's owner owns it.
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        EntityStream stream;
        stream.setOwner(owner.handle());
        ASSERT_TRUE(stream.writeBlock(source, out, true));
    }
    const std::string bytes(file->text().c_str(), file->text().length());
    ASSERT_EQ(keysOf(bytes).at(WideString("Item")).kind, 4);

    LinkHolder holder;
    holder.item = kept.handle();
    world->table.purgeDestroyedEntities();
    const int32_t before = world->table.countEntities();
    {
        EntityReadFlags::Scoped reload(EntityReadFlags::templateReload, true);
        ASSERT_TRUE(readHolder(holder, bytes, true));
        EXPECT_TRUE(EntityReadFlags::templateReload);
    }
    EXPECT_EQ(holder.item, kept.handle());
    EXPECT_EQ(kept.getCustomName().toUtf8(), "from template");
    // The template loaded for the comparison is gone again.
    world->table.purgeDestroyedEntities();
    EXPECT_EQ(world->table.countEntities(), before);

    // A stored class other than the linked entity's replaces it.
    Entity& plain = add();
    plain.setEntPath(WideString("entities/effects/push.ent"));
    holder.item = plain.handle();
    {
        EntityReadFlags::Scoped reload(EntityReadFlags::templateReload, true);
        ASSERT_TRUE(readHolder(holder, bytes, true));
    }
    EXPECT_TRUE(plain.isDestroyed());
    ASSERT_TRUE(holder.item.isValid());
    EXPECT_EQ(holder.item->className().toUtf8(), "Physics");
}

TEST_F(EntityLinkTest, TheWorldEditorShowsTheTrapsFileAndAnyEditMakesItAnew)
{
    serveTrap("entities/traps/mine.ent", "mine");
    Entity& owner = add();
    TestTrap& trap = addTrapTo(owner);
    trap.setEntPath(WideString("entities/traps/mine.ent"));
    trap.setCustomName(WideString("worn"));
    const EntityHandle old = trap.handle();

    std::vector<kyv::ToolBarParam> params;
    owner.getPropertyValues(params, true);
    auto at = std::find_if(params.begin(), params.end(),
                           [](const kyv::ToolBarParam& p) { return p.name == WideString("Trap"); });
    ASSERT_NE(at, params.end());
    EXPECT_EQ(at->entityFile.toUtf8(), "entities/traps/mine.ent");

    // Editing the tag name, not the trap, still re-creates the trap from its file.
    auto tag = std::find_if(params.begin(), params.end(),
                            [](const kyv::ToolBarParam& p) { return p.name == WideString("Tag Name"); });
    ASSERT_NE(tag, params.end());
    tag->text = WideString("trapped");
    owner.applyPropertyValues(params, static_cast<int32_t>(tag - params.begin()), true);
    EXPECT_EQ(owner.tagName().toUtf8(), "trapped");
    EXPECT_FALSE(old.isValid());
    EntityHandle fresh = owner.trap();
    ASSERT_TRUE(fresh.isValid());
    EXPECT_EQ(fresh->getCustomName().toUtf8(), "mine");
    EXPECT_EQ(fresh->entPath().toUtf8(), "entities/traps/mine.ent");
    EXPECT_EQ(static_cast<TestTrap*>(fresh.get())->quantity, 1);
}

// The version-1 form shows an inline-shown linked entity (an inventory) as a
// nested block under the link's name, and reads it back into the linked one.
TEST_F(EntityLinkTest, TheLegacyFormStoresAnInlineEntityAsANestedBlock)
{
    entitytest::TestInventory& bag = add<entitytest::TestInventory>();
    bag.setCustomName(WideString("bag"));
    LinkHolder holder;
    holder.item = bag.handle();
    EntityReadFlags::Scoped legacy(EntityReadFlags::legacyEntityFormat, true);
    const std::string bytes = holderBlock(holder, true);
    ASSERT_EQ(keysOf(bytes).count(WideString("Item")), 1u);
    EXPECT_EQ(keysOf(bytes).at(WideString("Item")).kind, 11);

    entitytest::TestInventory& other = add<entitytest::TestInventory>();
    LinkHolder reader;
    reader.item = other.handle();
    ASSERT_TRUE(readHolder(reader, bytes, true));
    EXPECT_EQ(reader.item, other.handle());
    EXPECT_EQ(other.getCustomName().toUtf8(), "bag");

    // An entity not shown inline leaves no entry.
    Entity& plain = add();
    holder.item = plain.handle();
    EXPECT_EQ(keysOf(holderBlock(holder, true)).count(WideString("Item")), 0u);
}

} // namespace
