// A unit read from its file at a level, as the random encounters bring their
// members, comes at that level; level -1 keeps the one its file states.
#include <gtest/gtest.h>

#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

class EncounterLevelRoadTest : public BuiltContentFixture {};

TEST_F(EncounterLevelRoadTest, AUnitLoadedAtALevelIsRaisedToIt)
{
    const WideString file("entities/actors/soldier_leather.ent");
    EntityHandle stated = loadEntityFile(file, -1);
    ASSERT_TRUE(stated.isValid());
    const int32_t ownLevel = stated.get()->getLevel();
    ASSERT_LT(ownLevel, 5) << "the file's own level is below the one asked";

    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "a kept file" : "a file read afresh");
        EntityHandle raised = kept ? loadKeptEntityFile(file, 5) : loadEntityFile(file, 5);
        ASSERT_TRUE(raised.isValid());
        EXPECT_EQ(raised.get()->getLevel(), 5);
    }
}

} // namespace
} // namespace kyv::test
