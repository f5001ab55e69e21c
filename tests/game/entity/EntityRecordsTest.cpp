// Entity records, clean entity records, entity list records and entity files.
#include "game/entity/EntityRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "halcyx/format/TaggedHeader.h"
#include "tests/game/entity/EntityFilesFixture.h"
#include "tests/support/TestFiles.h"

using filetest::Bytes;
using filetest::TestItem;
using halcyx::WideString;
using kyv::EntityHandle;

namespace {

// A tagged header's bytes.
std::string header(const char* tag, int32_t version)
{
    // The tag and the decimal version each end in a zero byte, so "<entity>" with version 1 takes
    // 8 + 1 + 1 + 1 = 11 bytes.
    return std::string(tag) + '\0' + std::to_string(version) + '\0';
}

// Builds the four bytes by hand, lowest first, so that the expected records do not depend on the
// stream code under test: 1 gives 01 00 00 00 and -1 gives four FF bytes.
std::string int32Bytes(int32_t value)
{
    std::string bytes;
    // The value is made unsigned before the shift, so a negative number yields its two's
    // complement bytes.
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// Gives the stored form of a wide string: a length with its top bit set, then two bytes a
// character, low byte first. "TestItem" has 8 characters, so it starts 08 00 00 80 and 16 bytes
// follow. The zero high byte makes this right for ASCII text only.
std::string wideBytes(const char* text)
{
    const std::string narrow(text);
    std::string bytes = int32Bytes(static_cast<int32_t>(0x80000000u | narrow.size()));
    // The braces pick the initializer-list constructor, which gives the two characters c and zero;
    // with parentheses the pair would be read as a count and a fill character.
    for (char c : narrow)
        bytes += std::string{c, '\0'};
    return bytes;
}

// Adds to the file fixture a way to compare two entities by content: equal clean records mean the
// same class and the same written properties, whichever handles the entities have.
class EntityRecordTest : public filetest::EntityFilesTest {
protected:
    // The entity's complete clean record (its links null).
    static std::string whole(kyv::Entity& entity)
    {
        // The last argument asks for a deep record, which neither reads nor sets stream numbers,
        // so this can be called in the middle of a numbered run without changing what the run
        // writes.
        Bytes record;
        EXPECT_TRUE(kyv::cleanWriteEntity(record.out(), entity.handle(), true));
        return record.str();
    }
};

// Saves an item, hands the written bytes back as the file to read, and loads them. The item is
// made with an empty path, so the path found on the loaded entity can only come from the load.
TEST_F(EntityRecordTest, EntityFileRoundTripKeepsPropertiesAndRemembersItsPath)
{
    const char* path = "entities/items/flask.ent";
    TestItem* original = item("", 7);
    ASSERT_TRUE(kyv::saveEntityFile(WideString(path), original->handle()));
    const std::string bytes = files->writtenBytes(path);
    // Only the start of the file is compared: the version 2 header and the class name. The
    // property block after them is checked through the quantity that comes back.
    const std::string start = header("<entity>", 2) + wideBytes("TestItem");
    EXPECT_EQ(bytes.substr(0, start.size()), start) << "then the property block";

    // Reads are served from the files map, so the saved bytes must be put there before the load
    // can find them.
    files->files[path] = filetest::engineBytes(bytes);
    EntityHandle loaded = kyv::loadEntityFile(WideString(path), -1);
    TestItem* read = as<TestItem>(loaded);
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read, original);
    EXPECT_EQ(read->quantity, 7);
    EXPECT_EQ(read->entPath().toUtf8(), path) << "a loaded entity knows its file";
    EXPECT_GT(read->serial, original->serial) << "a read entity takes a new map-object serial";

    // A file that cannot be found gives a null handle, which callers have to check before using
    // the entity.
    EXPECT_TRUE(kyv::loadEntityFile(WideString("entities/items/missing.ent"), -1).isNull());

    // A record read from a stream keeps the path stored in it.
    TestItem* stored = item("entities/items/stored.ent", 2);
    // Here no file name is passed to the reader, so the path must travel inside the record itself,
    // unlike the load above where the item was saved without one.
    Bytes record;
    ASSERT_TRUE(kyv::writeEntity(record.out(), stored->handle()));
    TestItem* again = as<TestItem>(kyv::readEntity(record.in(), false));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->entPath().toUtf8(), "entities/items/stored.ent");
}

// Follows the kept bytes through their life: none before the first good load, then shared by later
// loads, dropped when the game saves the same path, and gone with the world.
TEST_F(EntityRecordTest, AKeptEntityFileIsReadOnceForTheWorldAndMakesWhatTheFileMakes)
{
    const char* path = "entities/lights/flash.ent";
    // Saves through the game and then serves the result for reading. The save is the step that
    // makes the world forget its kept bytes; a direct change to the files map does not. The ASSERT
    // leaves only this lambda when it fails, not the whole test.
    const auto serve = [&](int32_t quantity) {
        ASSERT_TRUE(kyv::saveEntityFile(WideString(path), item(path, quantity)->handle()));
        files->files[path] = filetest::engineBytes(files->writtenBytes(path));
    };
    EXPECT_TRUE(kyv::loadKeptEntityFile(WideString(path), -1).isNull()) << "nothing to keep yet";
    serve(7);
    // The count is taken after serving, so only opens made by the two loads below enter the
    // difference.
    const int opensBefore = files->openCount(path);
    EntityHandle first = kyv::loadKeptEntityFile(WideString(path), -1);
    EntityHandle second = kyv::loadKeptEntityFile(WideString(path), -1);
    EXPECT_EQ(files->openCount(path) - opensBefore, 1) << "one read serves both, template re-read included";
    EntityHandle fromFile = kyv::loadEntityFile(WideString(path), -1);
    ASSERT_NE(as<TestItem>(first), nullptr);
    ASSERT_NE(as<TestItem>(second), nullptr);
    ASSERT_NE(as<TestItem>(fromFile), nullptr);
    // What is kept is the content and not the entity: each load makes a new one with its own
    // handle and a later serial.
    EXPECT_NE(first, second);
    EXPECT_GT(second.get()->serial, first.get()->serial);
    EXPECT_EQ(as<TestItem>(second)->quantity, 7);
    EXPECT_EQ(second.get()->entPath().toUtf8(), path);
    // Comparing complete records covers every property they write, so an entity made from kept
    // bytes cannot differ there from one read straight from the file.
    EXPECT_EQ(whole(*second.get()), whole(*fromFile.get())) << "the same entity as the file makes";

    // Changed behind the world's back: the kept bytes stand; written through the game: read afresh.
    files->files[path] = halcyx::String("damaged");
    // The file would now fail to load, so getting 7 shows that it was not read again.
    EXPECT_EQ(as<TestItem>(kyv::loadKeptEntityFile(WideString(path), -1))->quantity, 7);
    // Saving 3 under the same path replaces both the damaged text and the kept bytes with the
    // quantity 7.
    serve(3);
    EXPECT_EQ(as<TestItem>(kyv::loadKeptEntityFile(WideString(path), -1))->quantity, 3);

    // A new world reads the file again.
    world.reset();
    world = std::make_unique<filetest::FileTestWorld>();
    files->files[path] = halcyx::String("damaged");
    // The damaged text now gives null, which proves that the read reached the file; bytes carried
    // over from the old world would still have made an item.
    EXPECT_TRUE(kyv::loadKeptEntityFile(WideString(path), -1).isNull());
}

// Puts a version 1 record together by hand, header, class name and block, because writeEntity
// produces version 2.
TEST_F(EntityRecordTest, VersionOneIsReadAsTheLegacyFormat)
{
    Bytes record;
    // The length is passed because the header contains zero bytes: 8 for the tag, 1 for its end, 1
    // for the digit and 1 for its end make 11.
    record.out().write(header("<entity>", 1).data(), 11);
    record.out().writeWideString(WideString("TestItem"));
    TestItem* source = item("", 3);
    kyv::EntityStream stream;
    ASSERT_TRUE(stream.writeBlock(*source, record.out(), true));

    // The flag is static and outlives a test, so it is cleared first; otherwise an earlier legacy
    // read could make the check below pass.
    TestItem::legacySeen = false;
    TestItem* read = as<TestItem>(kyv::readEntity(record.in(), false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->quantity, 3);
    EXPECT_TRUE(TestItem::legacySeen) << "the block of a version-1 record is read in the legacy format";
    // The read flag is global state. Left set, it would make later version 2 records be read in
    // the legacy format too.
    EXPECT_FALSE(kyv::EntityReadFlags::legacyEntityFormat) << "and the flag is restored after";
}

// Separates two kinds of failure. A bad tag or version fails the stream and prints a message,
// while an unknown class or a damaged block only gives null, with no message. Version 2 is the
// newest accepted and 1 the oldest, so 3 and 0 test both edges.
TEST_F(EntityRecordTest, ARecordOfTheWrongTagOrVersionFailsTheStreamAndCreatesNothing)
{
    const struct {
        std::string bytes;
        bool invalid; // "Invalid file format"
    } cases[] = {
        {header("<entity>", 3) + wideBytes("TestItem"), true},
        {header("<entity>", 0) + wideBytes("TestItem"), true},
        {header("<entiti>", 2) + wideBytes("TestItem"), true},
        {header("<entity>", 2) + wideBytes("NoSuchClass"), false},
        {header("<entity>", 2) + wideBytes("TestItem") + "<esh", false}, // a damaged block
    };
    for (const auto& c : cases) {
        // Messages gather in the world shared by all cases, so each case starts from an empty
        // list.
        world->messages.clear();
        Bytes record(c.bytes);
        halcyx::BIStream& in = record.in();
        EXPECT_TRUE(kyv::readEntity(in, false).isNull()) << c.bytes;
        if (c.invalid) {
            EXPECT_TRUE(in.failed()) << "the rest would be read at the wrong place: " << c.bytes;
            EXPECT_EQ(world->messages, std::vector<std::string>{"Invalid file format"}) << c.bytes;
        } else {
            EXPECT_TRUE(world->messages.empty()) << c.bytes;
        }
        // An entity made before its block turned out damaged may be destroyed but still waiting
        // for the sweep, so the sweep runs before the count.
        world->table.purgeDestroyedEntities();
        EXPECT_EQ(liveEntities(), 0) << c.bytes;
    }
}

// Three handles count as null for saving: an empty one, one whose entity was destroyed, and one to
// a plain Entity that belongs to no derived class.
TEST_F(EntityRecordTest, SavingTheNullEntityIsReportedAndWritesNothing)
{
    TestItem* gone = item("", 1);
    // The handle is taken while the entity is alive, so that after the destroy it is a stale
    // handle and not an empty one.
    const EntityHandle goneHandle = gone->handle();
    gone->destroy();
    kyv::Entity* plain = kyv::Entity::ClassTypeEntity.create(true);
    ASSERT_NE(plain, nullptr);
    const EntityHandle cases[] = {EntityHandle(), goneHandle, plain->handle()};
    const char* path = "entities/items/kept.ent";
    for (const EntityHandle handle : cases) {
        halcyx::test::WarningCapture warnings;
        Bytes record;
        EXPECT_FALSE(kyv::writeEntity(record.out(), handle));
        EXPECT_TRUE(record.str().empty());
        EXPECT_NE(warnings.text().find("Trying to save null entity"), std::string::npos);
        EXPECT_FALSE(kyv::saveEntityFile(WideString(path), handle));
        // The check must come before the file is opened for writing, since opening it could
        // already empty a file that holds good data.
        EXPECT_EQ(files->openCount(path), 0) << "the file is never opened, so it keeps what it held";
    }
}

// Writes four handles in one run and reads them back in a second. Numbers count from 1 in the
// order of first appearance, so writer and reader agree only when the records are read in the
// order they were written.
TEST_F(EntityRecordTest, ARunOfCleanRecordsWritesAnEntityOnceThenItsNumber)
{
    TestItem* first = item("", 5);
    TestItem* second = item("", 6);
    first->setStreamNumber(4); // left over from an earlier run
    // Starting a run makes older stream numbers void. Without that, the 4 left on the first item
    // would be taken as already written, and its content would be missing.
    kyv::startCleanRecordRun();
    Bytes run;
    // The first item gets number 1 and the second number 2. The third record finds the first item
    // numbered and stores just 1, and the null handle stores 0.
    for (const EntityHandle handle : {first->handle(), second->handle(), first->handle(), EntityHandle()})
        ASSERT_TRUE(kyv::cleanWriteEntity(run.out(), handle, false));
    const std::string number1 = header("<entity>", 1) + int32Bytes(1);
    const std::string null = header("<entity>", 1) + int32Bytes(0);
    // An entity's first appearance has the same bytes as its deep record, with -1 where a repeat
    // has its number; the reader works out the numbers by counting.
    EXPECT_EQ(run.str(), whole(*first) + whole(*second) + number1 + null);

    // Reading needs its own run, so that the first entity read becomes number 1 again instead of
    // continuing the writer's count.
    kyv::startCleanRecordRun();
    halcyx::BIStream& in = run.in();
    const EntityHandle a = kyv::cleanReadEntity(in);
    const EntityHandle b = kyv::cleanReadEntity(in);
    EXPECT_EQ(kyv::cleanReadEntity(in), a) << "number 1 names the first entity read";
    EXPECT_TRUE(kyv::cleanReadEntity(in).isNull()) << "number 0 is the null entity";
    EXPECT_FALSE(in.failed());
    ASSERT_NE(as<TestItem>(a), nullptr);
    ASSERT_NE(as<TestItem>(b), nullptr);
    EXPECT_EQ(as<TestItem>(a)->quantity, 5);
    EXPECT_EQ(as<TestItem>(b)->quantity, 6);
}

// Writes the same entity twice with the deep flag and expects two full copies, where a numbered
// run would store the second as a number.
TEST_F(EntityRecordTest, DeepCleanRecordsNeitherConsultNorAssignNumbers)
{
    TestItem* entity = item("", 2);
    kyv::startCleanRecordRun();
    Bytes run;
    ASSERT_TRUE(kyv::cleanWriteEntity(run.out(), entity->handle(), true));
    ASSERT_TRUE(kyv::cleanWriteEntity(run.out(), entity->handle(), true));
    // The value -1 marks an entity that has no number in the run.
    EXPECT_EQ(entity->streamNumber(), -1);
    const std::string once = whole(*entity);
    const std::string start = header("<entity>", 1) + int32Bytes(-1) + wideBytes("TestItem");
    EXPECT_EQ(once.substr(0, start.size()), start);
    EXPECT_EQ(run.str(), once + once);

    // The null entity is number 0 even in a deep record, so it never comes back as a new plain entity.
    Bytes nothing;
    ASSERT_TRUE(kyv::cleanWriteEntity(nothing.out(), EntityHandle(), true));
    EXPECT_EQ(nothing.str(), header("<entity>", 1) + int32Bytes(0));
    EXPECT_TRUE(kyv::cleanReadEntity(nothing.in()).isNull());
    // Only the item made at the top is alive; a null record read as a new plain entity would make
    // this 2.
    EXPECT_EQ(liveEntities(), 1);
}

// Feeds the clean reader records that yield no entity. Just the wrong version must fail the
// stream; for the others the test requires null and no entity left behind, and makes no claim
// about the stream.
TEST_F(EntityRecordTest, CleanRecordsThatNameNothingReadAsNull)
{
    // A fresh run has read no entities yet, so number 3 has nothing to refer to.
    kyv::startCleanRecordRun();
    const struct {
        std::string bytes;
        bool fails;
    } cases[] = {
        {header("<entity>", 1) + int32Bytes(0), false},
        {header("<entity>", 1) + int32Bytes(3), false}, // beyond the numbers read
        {header("<entity>", 1) + int32Bytes(-1) + wideBytes("NoSuchClass"), false},
        {header("<entity>", 2) + int32Bytes(-1) + wideBytes("TestItem") + int32Bytes(1), true},
        {header("<entity>", 1) + int32Bytes(-1) + wideBytes("TestItem") + int32Bytes(1), false}, // record cut short
    };
    for (const auto& c : cases) {
        Bytes record(c.bytes);
        halcyx::BIStream& in = record.in();
        EXPECT_TRUE(kyv::cleanReadEntity(in).isNull()) << c.bytes;
        if (c.fails) {
            EXPECT_TRUE(in.failed()) << c.bytes;
        }
        world->table.purgeDestroyedEntities();
        EXPECT_EQ(liveEntities(), 0) << c.bytes;
    }
}

// A list record is a two-byte class index followed by the property block, without a header or a
// class name, so it can only be read with the same class table as it was written with.
TEST_F(EntityRecordTest, ListRecordsStoreAClassIndexAndTheBlock)
{
    // The index stored below is a position in this table, so the table has to be built before the
    // first record is written or read.
    kyv::buildClassNameTable();
    TestItem* gone = item("", 1);
    const EntityHandle stale = gone->handle();
    gone->destroy();
    for (const EntityHandle empty : {EntityHandle(), stale}) {
        Bytes record;
        EXPECT_TRUE(kyv::writeEntityReference(record.out(), empty));
        // An empty and a stale handle both become FF FF, the 16-bit form of -1, with no block
        // after it. Writing them succeeds, since an empty place in a list is valid.
        EXPECT_EQ(record.str(), std::string("\xFF\xFF", 2));
    }

    Bytes record;
    ASSERT_TRUE(kyv::writeEntityReference(record.out(), item("", 9)->handle()));
    const int32_t classIndex = kyv::findEntityClass(WideString("TestItem"));
    // Only the low two bytes of the index are stored, low byte first.
    EXPECT_EQ(record.str().substr(0, 2), int32Bytes(classIndex).substr(0, 2));
    kyv::Entity* slot = nullptr;
    // The 7 is the table index the new entity is to carry; the reader sets it on the entity but
    // does not put the entity in the table.
    ASSERT_TRUE(kyv::readEntityReference(record.in(), slot, 7));
    // No table will delete this entity, so the test owns it. The pointer also keeps it alive when
    // slot is overwritten below.
    std::unique_ptr<kyv::Entity> owned(slot); // created outside the table
    ASSERT_NE(dynamic_cast<TestItem*>(slot), nullptr);
    EXPECT_EQ(static_cast<TestItem*>(slot)->quantity, 9);
    EXPECT_EQ(slot->tableIndex(), 7);

    Bytes empty(std::string("\xFF\xFF", 2));
    // The slot starts out filled, so the null found afterwards shows that the reader wrote to it
    // and did not merely leave it alone.
    slot = owned.get();
    EXPECT_TRUE(kyv::readEntityReference(empty.in(), slot, 8));
    EXPECT_EQ(slot, nullptr);

    // The bytes F0 FF give the index 0xFFF0, which is neither the empty mark nor a class. With the
    // 5 bytes of the block's tag, the record is 2 + 5 = 7 bytes long.
    Bytes outside(std::string("\xF0\xFF", 2) + "<esh>");
    halcyx::BIStream& in = outside.in();
    EXPECT_FALSE(kyv::readEntityReference(in, slot, 8));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(in.tell(), 7) << "the block of a class outside the table is stepped over, so the next record reads";
}

} // namespace
