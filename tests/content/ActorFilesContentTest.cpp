// The actor entities as the generator wrote them: each file loads as an actor
// of its race and is stored again byte for byte (its property block and the
// "<actor>" record after it); in a world each shows its sprite and is alive.
#include <gtest/gtest.h>

#include <string>

#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace halcyx;

// Runs one table of actor files through two tests. The first loads each file with just an entity
// table current, writes the actor to a string file and compares the result with the bytes on disk.
// The second loads the same files inside a small world and checks the sprite and the traits that
// depend on race. Both rely on the fixture, which registers the entity classes and points the file
// manager at the data folder before any load.
struct ActorFile {
    const char* path;
    const char* race;
};
// Paths are relative to the search path set in SetUp. The race is the text the loaded actor must
// report, and the second test also derives the expected traits from it.
const ActorFile actorFiles[] = {
    {"entities/actors/soldier_leather.ent", "KYV"},       {"entities/actors/soldier_metal.ent", "KYV"},
    {"entities/actors/soldier_environmental.ent", "KYV"}, {"entities/actors/soldier_power.ent", "KYV"},
    {"entities/actors/yakhorn.ent", "Yakhorn"},           {"entities/actors/robot_security.ent", "RobotSecurity"},
    {"entities/actors/gun_turret.ent", "GunTurret01"},    {"entities/squad/demo/soldier_1.ent", "KYV"},
    {"entities/squad/demo/soldier_2.ent", "KYV"},         {"entities/squad/demo/soldier_3.ent", "KYV"},
};

// Gives an empty string when the file cannot be opened or is read short, so callers need to check
// only for emptiness.
std::string fileBytes(const WideString& path)
{
    RefPtr<File> file = fileManager.open(path, openRead);
    if (!file)
        return std::string();
    std::string bytes(static_cast<size_t>(file->length()), '\0');
    if (file->read(bytes.data(), file->length()) != file->length())
        return std::string();
    return bytes;
}

// The least a world must supply: a fixed time and frame number, so nothing depends on the clock,
// and a map of its own.
class ActorWorld : public kyv::EntityWorld {
public:
    ActorWorld()
    {
        // The table and the map are members and already built here, so the world is complete
        // before it becomes current.
        map.reset();
        makeCurrentEntityWorld();
        table.makeCurrent();
    }
    float entityWorldTime() const override { return 1.0f; }
    int32_t entityFrameNumber() const override { return 0; }
    MapManager& entityMap() override { return map; }
    kyv::EntityTable table;
    MapManager map;
};

class ActorFilesContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        kyv::registerEntityClasses();
        fileManager.setCreated(true);
        fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    }
    // The file manager is shared by the whole program, so the path is replaced after each test and
    // does not carry over to the next.
    void TearDown() override { fileManager.setSearchPath(WideString()); }
};

// Read where the generator wrote them (no world), the files store again as they were.
TEST_F(ActorFilesContent, EachActorFileIsStoredAgainAsItWasRead)
{
    kyv::EntityTable table;
    table.makeCurrent();
    for (const ActorFile& f : actorFiles) {
        SCOPED_TRACE(f.path);
        const WideString path(f.path);
        const std::string written = fileBytes(path);
        ASSERT_FALSE(written.empty());
        // The record holds null bytes, so the length is given: 8 for "<actor>" with its null and 2
        // for "5" with its own. Without it the string would end at the first null. The literal is
        // split because "\05" in one piece would be read as a single octal escape.
        EXPECT_NE(written.find(std::string("<actor>\0"
                                           "5\0",
                                           10)),
                  std::string::npos)
            << "the record of version 5";

        kyv::EntityHandle actor = kyv::loadEntityFile(path, -1);
        ASSERT_TRUE(actor.isValid());
        EXPECT_TRUE(actor->isActor());
        EXPECT_EQ(actor->getRaceType(), WideString(f.race));
        EXPECT_EQ(actor->entPath(), path);
        auto again = RefPtr<StringFile>::adopt(new StringFile(String()));
        BOStream out(again.get(), true);
        ASSERT_TRUE(kyv::writeEntity(out, actor));
        // Built with an explicit length, so that null bytes inside the record are compared too
        // instead of ending the text.
        EXPECT_EQ(std::string(again->text().c_str(), again->text().length()), written);
        actor->destroy();
    }
}

TEST_F(ActorFilesContent, EachActorShowsItsSpriteAndIsAliveWithItsOwnTraits)
{
    // Must come before the loads: its constructor makes this world and its table the current ones.
    ActorWorld world;
    for (const ActorFile& f : actorFiles) {
        SCOPED_TRACE(f.path);
        kyv::EntityHandle actor = kyv::loadEntityFile(WideString(f.path), -1);
        ASSERT_TRUE(actor.isValid());
        EXPECT_NE(actor->sprite(), nullptr) << actor->spriteName().toUtf8();
        EXPECT_NE(actor->sequenceIndex, kyv::BaseEntity::NoSequence);
        EXPECT_TRUE(actor->isAlive());
        EXPECT_GT(actor->getHitPoints(), 0);
        // Comparing with the race gives both answers from one line: true for the single turret
        // row, false for the other nine.
        EXPECT_EQ(actor->isGunTurret(), std::string(f.race) == "GunTurret01");
        EXPECT_EQ(actor->isActive(), std::string(f.race) == "GunTurret01") << "the turret stands armed";
        EXPECT_EQ(actor->canBeTipped(), std::string(f.race) == "Yakhorn");
    }
}

} // namespace
