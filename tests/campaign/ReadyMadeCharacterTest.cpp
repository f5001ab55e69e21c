// The campaign's ready-made characters as the character selection reads them: each starts whole, its hit
// points its own maximum, not more and not less.
#include <gtest/gtest.h>

#include "game/core/ActorStatus.h"
#include "game/core/Derived.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using ReadyMadeCharacterTest = BuiltContentFixture;

TEST_F(ReadyMadeCharacterTest, EachStartsWithItsMaximumHitPoints)
{
    for (const char* file : {"characters/campaign/ashgrove.chr", "characters/campaign/brandt.chr",
                             "characters/campaign/kestrel.chr"}) {
        SCOPED_TRACE(file);
        EntityHandle unit = loadCharacterFile(halcyx::WideString(file), 1);
        ASSERT_TRUE(unit.isValid());
        auto* actor = dynamic_cast<Actor*>(unit.get());
        ASSERT_NE(actor, nullptr);
        const int32_t most = actor->getAttributes()->derived.value(Derived::MaxHitPoints);
        EXPECT_GT(most, 0);
        EXPECT_EQ(actor->getStatus()->hitPoints, most);
    }
}

} // namespace
} // namespace kyv::test
