// The demo squad's unit files as the generator wrote them: each loads as an
// actor that shows its character sprite and is alive with its hit points.
#include <gtest/gtest.h>

#include "tests/content/ContentTestSupport.h"

#include <utility>

#include "game/core/CharacterSprite.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/string/WideString.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::WideString;

using SquadWorld = kyvcontenttest::ContentEntityWorld;

TEST(SquadContent, EachDemoUnitIsALivingActorShowingTheUnitSprite)
{
    kyv::registerEntityClasses();
    halcyx::fileManager.setCreated(true);
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    {
        SquadWorld world;
        // A soldier meant for each of the first three armours.
        for (const auto& [path, armour] : {std::pair{"entities/squad/demo/soldier_1.ent", "Leather"},
                                           std::pair{"entities/squad/demo/soldier_2.ent", "Metal"},
                                           std::pair{"entities/squad/demo/soldier_3.ent", "Environmental"}}) {
            kyv::EntityHandle unit = kyv::loadEntityFile(WideString(path), -1);
            ASSERT_TRUE(unit.isValid()) << path;
            EXPECT_TRUE(unit->isActor()) << path;
            EXPECT_EQ(unit->className(), WideString("Actor")) << path;
            // Read into a mission, a unit shows the sprite of its race, sex and worn armour (none is worn yet).
            EXPECT_EQ(unit->spriteName(), kyv::characterSpriteName(WideString("Male"), WideString("KYV"), WideString()))
                << path << " (" << armour << ")";
            EXPECT_NE(unit->sprite(), nullptr) << path << ": the unit sprite shows";
            EXPECT_NE(unit->sequenceIndex, kyv::BaseEntity::NoSequence) << path;
            EXPECT_EQ(unit->getHitPoints(), 33) << path << ": full, the race's 15 and strength plus twice endurance";
            EXPECT_TRUE(unit->isAlive()) << path;
        }
    }
    halcyx::fileManager.setSearchPath(WideString());
}

} // namespace
