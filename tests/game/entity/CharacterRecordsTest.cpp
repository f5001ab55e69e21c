// Character records and files: the change-list form with its hand slots and
// carried items, the entity form, and the multiplayer item check on reading.
#include "game/entity/CharacterRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/AttributeChanges.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/entity/EntityFilesFixture.h"

using filetest::allowedAmmo;
using filetest::allowedKnife;
using filetest::Bytes;
using filetest::forbiddenItem;
using filetest::TestActor;
using filetest::TestItem;
using halcyx::WideString;
using kyv::EntityHandle;

namespace {

// Writes actors out as character records, reads them back, and compares the bytes, the restored
// items and the number of entities left alive. The fixture serves an item file for each of the
// three test items, so a reader that accepts a name can really load it. Well-formed records come
// from writeCharacter, while characterBytes builds a record by hand where the item lists or the
// bytes have to be wrong. Both kinds go through read, which turns the returned handle into the
// actor. Destroyed entities are purged before live ones are counted.
class CharacterRecordTest : public filetest::EntityFilesTest {
protected:
    CharacterRecordTest()
    {
        serveItemFile(allowedKnife, 1);
        serveItemFile(allowedAmmo, 1);
        // The forbidden item has a readable file too, so its absence after a read comes from the
        // item check and not from a failed load.
        serveItemFile(forbiddenItem, 1);
    }
    TestActor* actorWithChanges()
    {
        TestActor* actor = make<TestActor>();
        actor->changes = kyv::AttributeChanges(70000);
        // The records written from this actor are expected in form 1, the change list; clearing
        // hasChanges is what gives form 0.
        return actor;
    }
    // A change-list character record with the given item lists, written by hand.
    static std::string characterBytes(const std::vector<const char*>& paths, const std::vector<int32_t>& quantities)
    {
        // Each list writes its own count, so the two can be made to disagree. With both lists
        // empty the record ends in two four-byte zero counts, which the damage test overwrites by
        // position.
        Bytes record;
        halcyx::BOStream& out = record.out();
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<character>"), 1}, out);
        out.writeByte(1);
        kyv::AttributeChanges changes(9);
        changes.writeDelta(out);
        out.writeUInt(static_cast<uint32_t>(paths.size()));
        for (const char* path : paths)
            out.writeWideString(WideString(path));
        out.writeUInt(static_cast<uint32_t>(quantities.size()));
        for (int32_t quantity : quantities)
            out.writeInt(quantity);
        return record.str();
    }
    // Reads the record; the actor it made (null when none).
    TestActor* read(const std::string& bytes, int32_t apply = 0)
    {
        Bytes record(bytes);
        return as<TestActor>(kyv::readCharacter(record.in(), apply));
    }
};

TEST_F(CharacterRecordTest, AnActorWithoutAllowedItemsWritesThreeEmptyHandSlots)
{
    TestActor* actor = actorWithChanges();
    actor->slots[0] = item(forbiddenItem, 1)->handle();
    // Neither forbidden item reaches the record, but they vanish differently: the hand slot stays
    // as an empty name with quantity 0, while the carried item leaves no entry at all.
    actor->items.push_back(item(forbiddenItem, 4)->handle());
    Bytes record;
    ASSERT_TRUE(kyv::writeCharacter(record.out(), actor->handle()));

    Bytes expected;
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<character>"), 1}, expected.out());
    expected.out().writeByte(1);
    actor->changes.writeDelta(expected.out());
    // The count is 3 even with nothing to store, because the first three entries stand for the
    // hand slots by position and carried items follow from the fourth.
    expected.out().writeUInt(3);
    for (int i = 0; i < 3; ++i)
        expected.out().writeWideString(WideString());
    expected.out().writeUInt(3);
    for (int i = 0; i < 3; ++i)
        expected.out().writeInt(0);
    EXPECT_EQ(record.str(), expected.str());

    TestActor* read = this->read(record.str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->changes, actor->changes);
    EXPECT_EQ(read->slots, (std::array<EntityHandle, 3>{}));
    EXPECT_TRUE(read->items.empty());
}

TEST_F(CharacterRecordTest, AllowedItemsComeBackInTheirSlotsWithTheirQuantities)
{
    TestActor* actor = actorWithChanges();
    actor->slots[1] = item(allowedKnife, 1)->handle();
    actor->items.push_back(item(forbiddenItem, 2)->handle());
    actor->items.push_back(item("entities/items/AMMO.ent", 30)->handle()); // listed, ignoring case
    files->files["entities/items/AMMO.ent"] = files->files[allowedAmmo];   // as a folder of any case serves it
    Bytes record;
    // The names should be empty, knife, empty, AMMO with the quantities 0, 1, 0, 30; the forbidden
    // stack is left out and the knife keeps its place as entry 1.
    ASSERT_TRUE(kyv::writeCharacter(record.out(), actor->handle()));

    TestActor* read = this->read(record.str(), 1);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->appliedWith) << "the apply argument is passed on";
    EXPECT_TRUE(read->loadedAsCharacter);
    // The actor saw the character load flag set while it was loading; it has to be down again
    // afterwards, or later entity loads would pass for character loads.
    EXPECT_FALSE(kyv::isCharacterLoad());
    EXPECT_FALSE(read->slots[0].isValid());
    EXPECT_FALSE(read->slots[2].isValid());
    TestItem* knife = as<TestItem>(read->slots[1]);
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(knife->entPath().toUtf8(), allowedKnife);
    ASSERT_EQ(read->items.size(), 1u);
    TestItem* ammo = as<TestItem>(read->items[0]);
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->entPath().toUtf8(), "entities/items/AMMO.ent");
    EXPECT_EQ(ammo->quantity, 30);
    // The stack is added in one call with 30, not in thirty calls with 1.
    EXPECT_EQ(read->addedCounts, std::vector<int32_t>{30});
}

TEST_F(CharacterRecordTest, ItemListsThatDoNotQualifyRestoreNoItems)
{
    // One broken rule refuses the lists as a whole. In the first two cases the knife in slot 0 is
    // allowed and has quantity 1, yet it is not restored either.
    const struct {
        const char* what;
        std::vector<const char*> paths;
        std::vector<int32_t> quantities;
    } cases[] = {
        {"counts differ", {allowedKnife, "", "", allowedAmmo}, {1, 0, 0}},
        {"fewer than three", {allowedKnife, ""}, {1, 0}},
        {"a hand slot of quantity 2", {allowedKnife, "", ""}, {2, 0, 0}},
        {"a carried item of quantity 0", {"", "", "", allowedAmmo}, {0, 0, 0, 0}},
        {"an item the table does not list", {forbiddenItem, "", "", forbiddenItem}, {1, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        files->opened.clear();
        TestActor* read = this->read(characterBytes(c.paths, c.quantities));
        ASSERT_NE(read, nullptr) << c.what;
        // Bad item lists cost only the items: the actor is still made and keeps its change list.
        EXPECT_EQ(read->changes, kyv::AttributeChanges(9)) << c.what;
        EXPECT_EQ(read->slots, (std::array<EntityHandle, 3>{})) << c.what;
        EXPECT_TRUE(read->items.empty()) << c.what;
        EXPECT_EQ(files->openCount(forbiddenItem), 0) << "an item not listed is never read: " << c.what;
        world->table.purgeDestroyedEntities();
        EXPECT_EQ(liveEntities(), 1) << "only the actor: " << c.what;
        // The actor has to go before the next case, which again expects exactly one live entity.
        read->destroy();
        world->table.purgeDestroyedEntities();
    }
}

TEST_F(CharacterRecordTest, ItemsTheActorRefusesLeaveNothingInTheWorld)
{
    TestActor::refuseItems = true;
    TestActor* read = this->read(characterBytes({allowedKnife, "", "", allowedAmmo}, {1, 0, 0, 3}));
    ASSERT_NE(read, nullptr);
    // Shows that the knife really was loaded before the actor refused it; without this, a reader
    // that skipped the items would pass the count below.
    EXPECT_GT(files->openCount(allowedKnife), 0);
    world->table.purgeDestroyedEntities();
    EXPECT_EQ(liveEntities(), 1);
}

TEST_F(CharacterRecordTest, DamagedRecordsGiveNullAndLeaveNoActor)
{
    std::string hugeNames = characterBytes({}, {});
    // With empty lists the last eight bytes are the name count and the quantity count, so this
    // overwrites the first and keeps the record's length.
    hugeNames.replace(hugeNames.size() - 8, 4, "\xFF\xFF\xFF\xFF");
    std::string hugeQuantities = characterBytes({"", "", ""}, {});
    hugeQuantities.replace(hugeQuantities.size() - 4, 4, "\xFF\xFF\xFF\x7F");
    std::string cut = characterBytes({allowedKnife, "", ""}, {1, 0, 0});
    // Three quantities take twelve bytes; dropping six leaves one and a half of them behind a
    // count that still says 3.
    cut.resize(cut.size() - 6);
    std::string otherTag = characterBytes({}, {});
    otherTag[1] = 'k';
    std::string badForm = characterBytes({}, {});
    // The header takes 14 bytes: eleven for the tag, a zero, the digit 1 and another zero. Offset
    // 14 is therefore the form byte, and a record of just 14 bytes has none.
    badForm[14] = 7;
    const struct {
        const char* what;
        std::string bytes;
        bool invalid; // "Invalid file format"
    } cases[] = {
        {"a name count beyond the bytes left", hugeNames, false},
        {"a quantity count beyond the bytes left", hugeQuantities, false},
        {"a record cut short", cut, false},
        {"another tag", otherTag, true},
        {"an unknown form", badForm, true},
        {"no form byte",
         std::string("<character>\0"
                     "1\0",
                     14),
         true},
    };
    for (const auto& c : cases) {
        world->messages.clear();
        Bytes record(c.bytes);
        halcyx::BIStream& in = record.in();
        EXPECT_TRUE(kyv::readCharacter(in, 0).isNull()) << c.what;
        EXPECT_TRUE(in.failed()) << c.what;
        // A wrong tag and a missing or unknown form are reported with one message; damage inside
        // the lists only fails the stream.
        EXPECT_EQ(world->messages.size(), c.invalid ? 1u : 0u) << c.what;
        world->table.purgeDestroyedEntities();
        EXPECT_EQ(liveEntities(), 0) << c.what;
    }
    TestActor::refuseChanges = true;
    EXPECT_EQ(read(characterBytes({"", "", ""}, {0, 0, 0})), nullptr) << "changes the actor cannot take";
    world->table.purgeDestroyedEntities();
    EXPECT_EQ(liveEntities(), 0);
}

TEST_F(CharacterRecordTest, AnActorWithoutAChangeListIsStoredWhole)
{
    TestActor* actor = make<TestActor>();
    actor->hasChanges = false;
    Bytes record;
    ASSERT_TRUE(kyv::writeCharacter(record.out(), actor->handle()));
    // Eleven bytes from offset 14: the form byte 0, eight for the tag, a zero and the digit 2. The
    // literal is split before the 2 because "\02" would be read as one octal escape.
    EXPECT_EQ(record.str().substr(14, 11),
              std::string("\0<entity>\0"
                          "2",
                          11))
        << "form 0, then an entity record";
    EXPECT_NE(read(record.str()), nullptr);
}

TEST_F(CharacterRecordTest, OnlyActorsAreWrittenAndSaved)
{
    Bytes record;
    EXPECT_FALSE(kyv::writeCharacter(record.out(), item(allowedKnife, 1)->handle()));
    // The refusal comes before the first byte, so not even a header is left in the stream, and the
    // save below does not open its file.
    EXPECT_TRUE(record.str().empty());
    EXPECT_FALSE(kyv::saveCharacterFile(WideString("user/item.chr"), item(allowedKnife, 1)->handle()));
    EXPECT_EQ(files->openCount("user/item.chr"), 0);

    const TestActor* actor = actorWithChanges();
    ASSERT_TRUE(kyv::saveCharacterFile(WideString("user/soldier.chr"), actor->handle()));
    // Written bytes are kept apart from served files, so the saved record has to be served under
    // the same path before it can be loaded.
    files->files["user/soldier.chr"] = filetest::engineBytes(files->writtenBytes("user/soldier.chr"));
    TestActor* loaded = as<TestActor>(kyv::loadCharacterFile(WideString("user/soldier.chr"), 0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->changes, actor->changes);
}

} // namespace
