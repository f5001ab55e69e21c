// The entity core's complaints name the entity unit and line they belong to:
// an inventory given to a class without one, a record of another version, a
// template of another class, a sprite without "default", a broken embedded
// record, the table's dumps and its allocation error. A leak found when the
// table is cleared is a game message of the world.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "game/entity/EntityTable.h"
#include "game/entity/Physics.h"
#include "halcyx/sprite/Sprite.h"
#include "tests/game/entity/EntityRecordFixture.h"
#include "tests/support/TestFiles.h"

using halcyx::WideString;
using kyv::Entity;
using kyv::EntityHandle;

namespace entityreportsource {

// A holder of one owned link.
struct OwnedLink : kyv::EntityStreamStruct {
    EntityHandle item;
    // The last argument marks the link as owned, so the entity's record is embedded in the block.
    void describeProperties(kyv::EntityStream& s) override { s.entityProperty("Item", item, true); }
};

// A block whose one entry is an embedded record holding the bytes.
std::string blockEmbedding(const char* key, const std::string& record)
{
    // Writes the block into memory through the real stream classes: the header, the number of
    // entries, then the key, type, size and content of the one entry. The caller chooses the
    // content, so a test can embed a record that is broken.
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<esh>"), 1}, out);
    out.writeUInt(1);
    out.writeString(halcyx::String(key));
    out.writeInt(4);
    // The stored size is four more than the record itself, so a record of 9 bytes is entered as
    // 13.
    out.writeUInt(static_cast<uint32_t>(record.size()) + 4);
    // Built with an explicit length, because tagged headers contain zero bytes and a plain C
    // string would end at the first one.
    out.writeString(halcyx::String::fromBytes(record.data(), static_cast<uint32_t>(record.size())));
    return std::string(file->text().c_str(), file->text().length());
}

// Makes a readable stream over a copy of the bytes. The detach keeps the file alive after the
// temporary pointer is gone; without it the stream would be left with a file already released.
halcyx::BIStream streamOf(const std::string& bytes)
{
    return halcyx::BIStream(halcyx::makeRef<halcyx::StringFile>(
                                halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())))
                                .detach(),
                            false);
}

// A world that keeps the game messages it is asked to print.
class MessageWorld : public entitytest::TestWorld {
public:
    // Keeps the text in place of printing it, so the test can tell a message sent to the world
    // from a warning.
    void printGameMessage(const WideString& text) override { messages.push_back(text.toUtf8()); }
    std::vector<std::string> messages;
};

// Adds nothing to the record fixture; it gives these tests a suite name of their own.
class EntityReportSourceTest : public entitytest::EntityRecordTest {};

// Runs a table of triggers and compares the complete warning lines each one causes. Fixed line
// numbers in the patterns are part of what is expected, while \d+ accepts whatever line is named.
TEST_F(EntityReportSourceTest, EachReportNamesTheEntityUnitAndLine)
{
    kyv::Physics& physics = add<kyv::Physics>();
    // Stores a Physics record that the template case loads into an entity of another class. The
    // entity was needed only to produce the file, so it is destroyed before the cases run.
    serve("entities/physics.ent", entityFileOf(physics));
    physics.destroy();
    // The sprite gets no sequences, so the search for "default" in it must come up empty.
    halcyx::RefPtr<halcyx::Sprite> bare = halcyx::makeRef<halcyx::Sprite>(WideString("sprites/bare.spr"));
    serveSprite(*bare);

    struct Case {
        const char* what;
        // The triggers capture the test's locals by reference, so they may only run while this
        // test is on the stack.
        std::function<void()> trigger;
        std::vector<std::string> lines; // patterns of the whole lines
    };
    const Case cases[] = {
        {"an inventory given to a class that holds none",
         [&] {
             Entity& holder = add();
             holder.setInventory(add().handle());
         },
         {R"(game/entity/entity\(\d+\): warning: destroying inv)"}},
        {"a binary record of another version",
         [&] {
             // These bytes are the version number 2, low byte first. The length 4 is given because
             // the literal contains zeros.
             halcyx::BIStream in = streamOf(std::string("\2\0\0\0", 4));
             add().readStreamRecord(in);
         },
         {R"(game/entity/estream\(328\): warning: incorrect version)"}},
        {"an entity's message",
         [&] { add().printMessage(WideString("over here")); },
         {R"(game/entity/entity\(1313\): warning: over here)"}},
        {"a template of another class",
         [&] {
             // A plain Entity is pointed at the file of a Physics, so the reload finds the wrong
             // class and gives up the override.
             Entity& entity = add();
             entity.setEntPath(WideString("entities/physics.ent"));
             entity.reloadEntPath();
         },
         {R"(game/entity/entity\(1063\): warning: entity '.*' should be type Physics, exiting override)"}},
        {"a sprite without a default sequence",
         [&] { add().setSprite(WideString("sprites/bare.spr")); },
         {R"(game/entity/base_entity\(114\): warning: No default sequence for sprite: Entity:sprites/bare.spr)"}},
        {"a broken embedded record in a template reload",
         [&] {
             OwnedLink holder;
             holder.item = add().handle();
             // The header has the right shape but names a tile instead of an entity, so the
             // embedded record is refused. It is 6 + 1 + 1 + 1 = 9 bytes long.
             const std::string tile = std::string("<tile>") + '\0' + "1" + '\0';
             halcyx::BIStream in = streamOf(blockEmbedding("Item", tile));
             // Turns the reload flag on until the end of this lambda and then puts it back, so the
             // cases after it read normally.
             kyv::EntityReadFlags::Scoped reload(kyv::EntityReadFlags::templateReload, true);
             kyv::EntityStream().readBlock(holder, in, true, false);
         },
         {R"(game/entity/estream\(760\): warning: Invalid file format)"}},
        {"the table's dumps",
         [&] {
             // A table of its own leaves just one entity to list. That entity is not on the map
             // and nobody owns it, so it appears in both dumps, and each dump gives three lines.
             kyv::EntityTable table;
             table.makeCurrent();
             table.addEntity(std::make_unique<Entity>());
             table.printEntities();
             table.printLeakedEntities();
             // The fixture's table must be current again before the local one goes out of scope,
             // or later cases would look handles up in a destroyed table.
             world->table.makeCurrent();
         },
         {R"(game/world/world-entities\(\d+\): warning: === printing entities ===)",
          R"(game/world/world-entities\(\d+\): warning: 1\. Entity \(\) .*)",
          R"(game/world/world-entities\(\d+\): warning: =========================)",
          R"(game/world/world-entities\(\d+\): warning: === printing leaked entities ===)",
          R"(game/world/world-entities\(\d+\): warning: 1\. Entity \(\) .*)",
          R"(game/world/world-entities\(\d+\): warning: =========================)"}},
        {"a full table",
         [&] {
             kyv::EntityTable table;
             table.makeCurrent();
             // Slot 0 belongs to the null entity, so the loop starts at 1 and fills the rest; the
             // add after it is the first that finds no room.
             for (uint32_t i = 1; i < kyv::EntityTable::MaxSlots; ++i)
                 table.addEntity(std::make_unique<Entity>());
             table.addEntity(std::make_unique<Entity>());
             world->table.makeCurrent();
         },
         {R"(game/world/world-entities\(\d+\): warning: Invalid entity allocation index)"}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so one trigger's warnings are not counted for the next.
        halcyx::test::WarningCapture warnings;
        c.trigger();
        // The exact count rules out extra warnings, and stopping here on a mismatch keeps the loop
        // below from indexing past the captured lines.
        ASSERT_EQ(warnings.count(), c.lines.size()) << c.what << "\n" << warnings.text();
        // The whole line has to match, including its newline, so text added before or after the
        // expected words fails the case.
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_TRUE(std::regex_match(warnings.all()[i], std::regex(c.lines[i] + "\n"))) << c.what << "\n"
                                                                                            << warnings.all()[i];
    }
}

// With a current world, the leak goes to that world's messages and not to the warnings, so both
// places are checked.
TEST_F(EntityReportSourceTest, ALeakFoundWhenTheTableIsClearedIsAGameMessageOfTheWorld)
{
    MessageWorld messages;
    // The entity is neither placed on a map nor owned by another, which makes it a leak when the
    // table is cleared.
    messages.table.addEntity(std::make_unique<Entity>());
    halcyx::test::WarningCapture warnings;
    messages.table.clearEntities();
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"Leak: 1 x <Entity> "}));
    EXPECT_EQ(warnings.count(), 0u) << warnings.text();
    // The second world took over as the current one. The fixture's world and table are put back
    // while it still exists, since it is destroyed when the test returns.
    world->makeCurrentEntityWorld();
    world->table.makeCurrent();
}

} // namespace entityreportsource
