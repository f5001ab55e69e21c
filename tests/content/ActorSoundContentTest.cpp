// The actor sounds as the generator wrote them: every name the generated
// actors compose for their falls, voices, get-ups, ricochets and steps has a
// file under "sound/game/"; the test lists the names without one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/FixtureSound.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace halcyx;

// Collects the files the actors ask for.
class Composed : public kyv::FixtureSound::Sink {
public:
    Composed() { kyv::FixtureSound::setSink(this); }
    ~Composed() override { kyv::FixtureSound::setSink(nullptr); }
    void play(int32_t, const WideString& file, const Vector3&) override { files.insert(file.toUtf8()); }
    std::set<std::string> files;
};

TEST(ActorSoundContent, EveryComposedNameHasAFile)
{
    kyv::registerEntityClasses();
    fileManager.setCreated(true);
    fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    kyvcontenttest::ContentEntityWorld world;
    Composed composed;
    for (const char* path : {"entities/actors/soldier_leather.ent", "entities/actors/soldier_metal.ent",
                             "entities/actors/soldier_power.ent", "entities/actors/yakhorn.ent",
                             "entities/actors/robot_security.ent", "entities/squad/demo/soldier_1.ent"}) {
        kyv::EntityHandle actor = kyv::loadEntityFile(WideString(path), -1);
        ASSERT_TRUE(actor.isValid()) << path;
        actor->drawingFlags |= MapEntity::DrawingShown;
        // Enough rounds to meet every variant: a fall and its fallen voice, get-ups, hurt voices, ricochets.
        for (int32_t round = 0; round < 30; ++round)
            for (int32_t event : {7, 9, 6, 8, 8, 12})
                actor->playSound(event);
        actor->destroy();
    }
    ASSERT_FALSE(composed.files.empty());
    std::string missing;
    for (const std::string& file : composed.files)
        if (!fileManager.exists(WideString::fromUtf8(file.c_str())))
            missing += " " + file;
    EXPECT_TRUE(missing.empty()) << "composed names without a file:" << missing;
    EXPECT_TRUE(fileManager.exists(WideString("entities/lights/lumwightLight.ent")));
    fileManager.setSearchPath(WideString());
}

} // namespace
